/*
 * Reads the embedded engine's rows straight from a prepared statement. The constructor binds the
 * parameters and records each column's name and declared type once. Siguiente steps the statement,
 * and Valor converts the current row's value by its stored class.
 */
#include "framework/cursor_sqlite.h"

#include "framework/tipos_sqlite.h"

#include <sqlite3.h>

CursorSqlite::CursorSqlite(sqlite3* base, const QString& sql, const QVariantList& parametros)
    : sentencia_(base, sql) {
    sentencia_.Enlazar(parametros);
    sqlite3_stmt* sentencia = sentencia_.Manejador();
    const int columnas = sqlite3_column_count(sentencia);
    nombres_.reserve(columnas);
    tipos_.reserve(columnas);
    for (int i = 0; i < columnas; ++i) {
        nombres_.push_back(QString::fromUtf8(sqlite3_column_name(sentencia, i)));
        // A column with no declared type, such as an expression, gives a null pointer, which is
        // passed on as an empty QString.
        const char* declarado = sqlite3_column_decltype(sentencia, i);
        tipos_.push_back(TipoDeclaradoSqlite(declarado ? QString::fromUtf8(declarado) : QString()));
    }
}

bool CursorSqlite::Siguiente() {
    return sentencia_.Paso();
}

QVariant CursorSqlite::Valor(int columna) const {
    sqlite3_stmt* sentencia = sentencia_.Manejador();
    switch (sqlite3_column_type(sentencia, columna)) {
    case SQLITE_INTEGER:
        // Integers are kept as 64-bit, so values beyond int range come back whole.
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(sentencia, columna));
    case SQLITE_FLOAT:
        return sqlite3_column_double(sentencia, columna);
    case SQLITE_TEXT: {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna));
        // The byte count is passed, so text holding zero bytes is not cut short.
        return QString::fromUtf8(texto, sqlite3_column_bytes(sentencia, columna));
    }
    case SQLITE_BLOB: {
        const auto* datos = static_cast<const char*>(sqlite3_column_blob(sentencia, columna));
        const int tamano = sqlite3_column_bytes(sentencia, columna);
        // An empty blob must stay an empty value, not become a Null one.
        return tamano > 0 ? QByteArray(datos, tamano) : QByteArray("", 0);
    }
    default:
        return QVariant(tipos_[columna]);  // a Null of the column's declared type
    }
}
