#pragma once

#include <QString>

// A value written into an ODBC connection string so that the driver manager
// reads it back exactly and it cannot add attributes of its own: a value
// with ";", "{", "}", "=" or surrounding blanks goes between braces, with
// every closing brace doubled; any other value goes as it is.
QString ValorOdbc(const QString& valor);

// The connection string for data source `dsn` with the given credentials and,
// when not empty, server.
QString CadenaConexionOdbc(const QString& dsn, const QString& usuario, const QString& clave,
                           const QString& servidor);
