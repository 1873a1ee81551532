#include "framework/cursor.h"

#include "framework/conexion.h"
#include "framework/cursor_odbc.h"
#include "framework/cursor_qt.h"
#include "framework/cursor_sqlite.h"

std::unique_ptr<Cursor> AbrirCursor(const Conexion& conexion, const QString& sql, const QVariantList& parametros) {
    if (sqlite3* base = conexion.ManejadorSqlite()) return std::make_unique<CursorSqlite>(base, sql, parametros);
    // PostgreSQL's driver hands over blocks of rows through the ODBC interface
    // itself; other drivers keep to Qt SQL.
    if (conexion.EsPostgreSql() && CursorOdbc::Admite(conexion))
        return std::make_unique<CursorOdbc>(conexion, sql, parametros);
    return std::make_unique<CursorQt>(conexion, sql, parametros);
}
