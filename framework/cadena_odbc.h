#pragma once

#include <QString>

// A value written into an ODBC connection string so that the driver manager
// reads it back exactly and it cannot add attributes of its own: always
// between braces, with every closing brace doubled.
QString ValorOdbc(const QString& valor);

// The connection string for data source `dsn` with the given credentials and,
// when not empty, server.
QString CadenaConexionOdbc(const QString& dsn, const QString& usuario, const QString& clave,
                           const QString& servidor);
