#include "framework/cursor.h"

#include "framework/conexion.h"
#include "framework/cursor_qt.h"
#include "framework/cursor_sqlite.h"

std::unique_ptr<Cursor> AbrirCursor(const Conexion& conexion, const QString& sql, const QVariantList& parametros) {
    if (sqlite3* base = conexion.ManejadorSqlite()) return std::make_unique<CursorSqlite>(base, sql, parametros);
    return std::make_unique<CursorQt>(conexion, sql, parametros);
}
