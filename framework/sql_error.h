#pragma once

#include "framework/error_sistema.h"

#include <QSqlError>

// The program's error for a refusal of the database or its driver: the
// database-error number, the driver's and the database's texts, and the
// statement that was refused.
ErrorSistema ErrorDeSql(const QSqlError& error, const QString& sentencia);

// The same for the embedded engine's own interface.
ErrorSistema ErrorDeSqlite(int codigo, const char* mensaje, const QString& sentencia);
