#include "transfer/fila_sqlite_json.h"

#include "framework/cursor_sqlite.h"
#include "transfer/valor_intercambio.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <sqlite3.h>

namespace {

bool EsAscii(const char* texto, int largo) {
    for (int i = 0; i < largo; ++i)
        if (static_cast<unsigned char>(texto[i]) >= 0x80) return false;
    return true;
}

QJsonValue ValorSqlite(sqlite3_stmt* sentencia, int columna) {
    switch (sqlite3_column_type(sentencia, columna)) {
    case SQLITE_INTEGER:
        return QJsonValue(static_cast<qint64>(sqlite3_column_int64(sentencia, columna)));
    case SQLITE_FLOAT:
        return ValorAJson(sqlite3_column_double(sentencia, columna));
    case SQLITE_TEXT: {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna));
        const int largo = sqlite3_column_bytes(sentencia, columna);
        // Plain ASCII goes in as it is, without a UTF-16 copy.
        if (EsAscii(texto, largo)) return QJsonValue(QLatin1StringView(texto, largo));
        return QJsonValue(QString::fromUtf8(texto, largo));
    }
    case SQLITE_BLOB: {
        const auto* datos = static_cast<const char*>(sqlite3_column_blob(sentencia, columna));
        const int tamano = sqlite3_column_bytes(sentencia, columna);
        // An empty blob is the empty value, never a Null.
        return ValorAJson(tamano > 0 ? QByteArray(datos, tamano) : QByteArray("", 0));
    }
    default:
        return QJsonValue::Null;
    }
}

}  // namespace

bool FilaSqliteAJson(const Cursor* lector, QJsonArray& fila) {
    const auto* sqlite = dynamic_cast<const CursorSqlite*>(lector);
    if (sqlite == nullptr) return false;
    sqlite3_stmt* sentencia = sqlite->Manejador();
    for (int c = 0; c < sqlite->Columnas(); ++c) fila.append(ValorSqlite(sentencia, c));
    return true;
}
