/*
 * Defines the free AbrirCursor, which hands the call to the connection's own method.
 */
#include "framework/cursor.h"

#include "framework/conexion.h"

std::unique_ptr<Cursor> AbrirCursor(const Conexion& conexion, const QString& sql, const QVariantList& parametros) {
    return conexion.AbrirCursor(sql, parametros);
}
