#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// The tests' own way to write and read a database on the ODBC API itself,
// on the connection handle of an open Qt ODBC connection (so inside the
// same transaction), independent of the program's readers and writers.
// Text travels as UTF-8 (SQL_C_CHAR): exact on a data source whose
// connection character set is UTF-8, where Qt's ODBC driver is not.
//
// Values read: Null as a null QVariant (a null QByteArray for binary
// columns), integers as qlonglong, binary as QByteArray, everything else
// (decimals, dates, times, text) as the text the server gives.
// Values bound: Null, integers, booleans, byte arrays, and anything else as
// its text (dates as yyyy-MM-dd).
struct ResultadoOdbc {
    QStringList columnas;
    QList<QVariantList> filas;
};

// Runs `sql` with `parametros` and returns its rows (none for a statement
// that returns none). Failures raise std::runtime_error with the driver's
// diagnostics and the statement.
ResultadoOdbc EjecutarOdbc(const QSqlDatabase& base, const QString& sql, const QVariantList& parametros = {});
