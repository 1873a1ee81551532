#pragma once

#include <QString>

// What the program knows of its own process: the folder of the program file
// and the argument text of its command line. main() fills it in; tests may
// put other values in their place.
class ClsProceso {
public:
    virtual ~ClsProceso() = default;

    // Folder of the program file, without a trailing separator.
    virtual QString CarpetaPrograma() const { return carpeta_; }
    // The command line's argument text, without the program's own name.
    virtual QString TextoComando() const { return texto_; }
    // True when an ordinary file exists at `ruta`.
    virtual bool ExisteArchivo(const QString& ruta) const;

    void Fijar(const QString& carpeta, const QString& texto) {
        carpeta_ = carpeta;
        texto_ = texto;
    }

private:
    QString carpeta_;
    QString texto_;
};

ClsProceso& Proceso();
