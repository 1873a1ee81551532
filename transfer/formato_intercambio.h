#pragma once

#include <QList>
#include <QString>

#include "version_programa.h"

// The interface file: JSON Lines, UTF-8. A header line says what the file
// is and lists the tables and their columns, one line follows per row, and
// an end marker with the rows per table closes it (docs/interface-file.md).
namespace FormatoIntercambio {
inline const QString Nombre = QStringLiteral("utlinterf-interface");
constexpr int Version = 1;
// The program that writes a file, with its version (one number, project()'s).
inline const QString Programa =
    QLatin1String(kNombrePrograma) + QLatin1Char(' ') + QLatin1String(kVersionPrograma);
// The longest line a reader takes, its end of line included. A row of an
// interface definition is a few hundred bytes; this leaves room for large
// text and binary values while an endless line from outside cannot exhaust
// memory.
constexpr qint64 LongitudMaximaLinea = 16 * 1024 * 1024;
}  // namespace FormatoIntercambio

// A column as the file's header lists it: its name as the database reported
// it, and its declared type (what the database says, or the kind of value).
struct ColumnaIntercambio {
    QString nombre;
    QString tipo;
};

struct TablaIntercambio {
    QString nombre;
    QList<ColumnaIntercambio> columnas;
};

// What the header line holds. Never a user, a password or a data source.
struct CabeceraIntercambio {
    QString interface;  // the interface's name, trimmed
    QString motor;      // the engine that wrote the file
    QString programa;   // the program (and version) that wrote it
    int version = FormatoIntercambio::Version;
    QList<TablaIntercambio> tablas;  // in the file's order
};
