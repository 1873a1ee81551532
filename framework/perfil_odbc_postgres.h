#pragma once

#include "framework/perfil_odbc.h"

// psqlODBC: text in UTF-16 through the driver, except the plain text types,
// whose bytes come as they are when the client encoding is UTF8; dates and
// times in Qt's own types, as Qt's driver reads them.
PerfilOdbc PerfilOdbcPostgres(bool clienteUtf8);

// Rows that a fetch of a streamed result carries per round trip to the
// server: few round trips over a slow network, and a megabyte or two held
// per open read (the copy keeps a read open for each of the interface's
// tables at once), full already for interfaces of a few thousand rows, so
// that the memory a copy takes does not grow with its rows.
constexpr int FilasPorRondaPostgres = 3000;

// Rows per inserted batch. Its memory grows with it (the rows, their array,
// and the driver's and the client library's copies of the statement's
// text), as an open read's does with the rows per fetch: at 3,000 rows each
// a copy's peak grows by about 15 MiB, against 9 at 2,000 each.
constexpr int FilasPorLotePostgres = 3000;
