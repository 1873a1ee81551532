#pragma once

#include "framework/error_sistema.h"

#include <QSqlError>

// The program's error for a refusal of the database or its driver: the
// database-error number, the driver's and the database's texts, and the
// statement that was refused.
ErrorSistema ErrorDeSql(const QSqlError& error, const QString& sentencia);

// The same for the embedded engine's own interface.
ErrorSistema ErrorDeSqlite(int codigo, const char* mensaje, const QString& sentencia);

// The same for a refusal reported on an ODBC handle: `tipoManejador` is the
// handle's kind (SQL_HANDLE_STMT, SQL_HANDLE_DBC...) and `manejador` the
// handle itself (SQLSMALLINT and SQLHANDLE, spelt here without the ODBC
// headers). The texts of all its diagnostic records, and the first one's
// native code.
ErrorSistema ErrorDeOdbc(short tipoManejador, void* manejador, const QString& sentencia);
