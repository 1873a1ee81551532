#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

class Conexion;

// The declared types of the columns `columnas` of `tabla` ("VARCHAR(255)",
// "numeric(18,4)"), as the database's catalogue gives them, one per column
// in the same order. A column the catalogue does not describe (or a catalogue
// the program cannot read) gets the kind of value it holds instead.
QStringList TiposDeclarados(Conexion& conexion, const QString& tabla, const QStringList& columnas,
                            const QList<QMetaType>& tipos);

// The kind of value of a column read as `tipo`: "text", "integer", "real",
// "date", "time", "datetime", "binary", "boolean".
QString ClaseDeValor(QMetaType tipo);
