#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

// The file's value `valor` for a target column read as `tipo`, checked the
// way the database would take it: a text that is no number for a numeric
// column, an integer out of the column's range, a text that is no date for
// a date column. A value that does not fit leaves `error` with the reason.
// Values that fit travel as they are (decimals stay their digit strings):
// one given as an rvalue is moved, not copied.
QVariant ValorParaDestino(QVariant valor, QMetaType tipo, QString& error);

// Whether `texto` is a real day written as ISO 8601 writes it
// ("2024-02-29"): the text that a date column of SQLite stores for it.
bool EsFechaIso(QStringView texto);
