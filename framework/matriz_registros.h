#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <string>

// Rows written as PostgreSQL's text form of an array of a table's row type,
// "{"(v1,v2,...)","(...)"}": one element per row, one field per column of
// the table, in the table's order. The server reads each field with its
// column type's own input function, so numbers keep every digit, text keeps
// its padding and binary values stay as they were; an empty field is a
// Null, an empty text a quoted empty field.
//
// `posiciones[c]` is the table column (0 .. columnasTabla-1) that the c-th
// value of each row goes to; columns that no value goes to are Null.
//
// Raises an ErrorSistema for a text holding the character 0, which
// PostgreSQL cannot store, before anything reaches the server.
std::u16string MatrizDeRegistros(const QList<int>& posiciones, int columnasTabla,
                                 const QList<QVariantList>& filas);

// The same text in UTF-8, for a connection whose own text is UTF-8, written
// over `texto` (whose memory is kept from one batch to the next), from the
// rows `desde` .. `hasta`-1 of `filas`.
void MatrizDeRegistrosUtf8(const QList<int>& posiciones, int columnasTabla, const QList<QVariantList>& filas,
                           qsizetype desde, qsizetype hasta, std::string& texto);
