#pragma once

#include "framework/perfil_odbc.h"

// psqlODBC: text in UTF-16 through the driver, except the plain text types,
// whose bytes come as they are when the client encoding is UTF8; dates and
// times in Qt's own types, as Qt's driver reads them.
PerfilOdbc PerfilOdbcPostgres(bool clienteUtf8);

// Rows that a large read or a batch of inserted rows carries per round trip
// to the server.
constexpr int FilasPorRondaPostgres = 5000;
