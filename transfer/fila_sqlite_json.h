#pragma once

#include <QJsonArray>

class Cursor;

// The current row of a reader of the embedded engine appended to `fila`,
// value by value, straight from the statement: the same JSON values that
// ValorAJson makes of the reader's Valor, without the QVariant between
// them. Returns false, with `fila` untouched, when `lector` is not such a
// reader.
bool FilaSqliteAJson(const Cursor* lector, QJsonArray& fila);
