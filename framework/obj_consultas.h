#pragma once

#include <QString>

// The suite's query-definition object: it keeps the link to the data, a flag
// and the path of the lookup-catalogue file.
class ClsConsultas {
public:
    virtual ~ClsConsultas() = default;

    virtual void EnlaceDatos(const QString& enlace) { enlaceDatos_ = enlace; }
    virtual QString EnlaceDatos() const { return enlaceDatos_; }

    virtual void Indicador(bool valor) { indicador_ = valor; }
    virtual bool Indicador() const { return indicador_; }

    virtual void ArchivoConsultas(const QString& ruta) { archivoConsultas_ = ruta; }
    virtual QString ArchivoConsultas() const { return archivoConsultas_; }

private:
    QString enlaceDatos_;
    bool indicador_ = false;
    QString archivoConsultas_;
};

ClsConsultas& ObjConsultas();
