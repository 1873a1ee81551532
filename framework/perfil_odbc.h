#pragma once

#include <QString>
#include <functional>

// What a driver needs to hand values over exactly, as the engine that knows
// the driver tells it. The default suits any driver whose connection
// character set is UTF-8 (MariaDB's with CHARSET=utf8mb4).
struct PerfilOdbc {
    // Text goes both ways as UTF-8 in the driver's narrow character type;
    // otherwise as UTF-16, converted by the driver.
    bool textoUtf8 = true;
    // With `textoUtf8` false: true for a column whose database type (by the
    // name the driver reports) the driver can hand over as the database's
    // own UTF-8 bytes, unconverted. Unset: none can.
    std::function<bool(const QString& nombreTipo)> bytesUtf8Propios;
    // Dates, times and timestamps read as the text the database writes,
    // so that values the date types cannot hold ('0000-00-00') stay what
    // they are; otherwise as Qt's date and time types.
    bool fechasComoTexto = true;
    // Rows per parameter array: one statement, and one round trip, each.
    int filasPorArray = 1000;
    // An insert is prepared once per table and run again with each array of
    // rows, instead of being sent whole with every array. Not for drivers
    // that lose a prepared plan once a failure rolled back to a savepoint
    // (psqlODBC).
    bool prepararUnaVez = false;
    // An array of rows that the server refuses leaves none of its rows
    // stored, so that no savepoint is needed around it.
    bool arrayIndivisible = false;
    // The driver positions on a row of a fetched block (SQLSetPos), so that
    // a value too long for its place in the block is read again from its own
    // row. Where it cannot (MariaDB Connector/ODBC reads such a value from
    // the block's first row), each column gets a place for its largest value
    // where that is small enough, and a row holding a longer value is
    // fetched again as the first row of a block, through a scrollable
    // cursor; without one, rows are fetched one at a time.
    bool posicionaEnBloque = true;
    // A result column's type is asked as its descriptor's type, and a date
    // or time type told by its local name, instead of through SQLDescribeCol:
    // psqlODBC looks a column up in the server's catalog (a round trip per
    // table of the result) before it tells its concise type or whether it
    // admits Nulls, and answers the rest from the result's own description.
    bool tipoSinCatalogo = false;
};
