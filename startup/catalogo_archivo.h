#pragma once

#include "startup/catalogo_consulta.h"

#include <QFile>
#include <QString>

// The lookup-catalogue file, open for reading and writing records of
// QConsulta::LargoRegistro bytes; record n (from 1) starts at byte
// (n - 1) × LargoRegistro. Opened by the constructor, created when missing,
// closed by the destructor. Every failure raises an ErrorSistema with the
// number AccesoArchivo, whose text names the file and the reason.
class ArchivoCatalogo {
public:
    explicit ArchivoCatalogo(const QString& ruta);
    ~ArchivoCatalogo();
    ArchivoCatalogo(const ArchivoCatalogo&) = delete;
    ArchivoCatalogo& operator=(const ArchivoCatalogo&) = delete;

    // The number of the record that follows the last complete one: the file's
    // length divided by the record length (remainder dropped), plus 1.
    qint64 NumeroSiguiente() const;

    // Writes `registro` as record `numero`.
    void Escribir(qint64 numero, const QConsulta& registro);

    // Closes the file, making sure everything written reached it.
    void Cerrar();

private:
    [[noreturn]] void FallaEscritura(const QString& que) const;

    QString ruta_;
    QFile archivo_;
};
