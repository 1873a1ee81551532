#include "transfer/fila_sqlite_json.h"

#include "framework/cursor_sqlite.h"
#include "transfer/valor_intercambio.h"

#include <QLatin1StringView>
#include <sqlite3.h>

namespace {

bool EsAscii(const char* texto, qsizetype largo) {
    for (qsizetype i = 0; i < largo; ++i)
        if (static_cast<unsigned char>(texto[i]) >= 0x80) return false;
    return true;
}

QJsonValue TextoJson(const char* texto, qsizetype largo) {
    // Plain ASCII goes in as it is, without a UTF-16 copy.
    if (EsAscii(texto, largo)) return QJsonValue(QLatin1StringView(texto, largo));
    return QJsonValue(QString::fromUtf8(texto, largo));
}

QJsonValue BlobJson(const char* datos, qsizetype tamano) {
    // An empty blob is the empty value, never a Null.
    return ValorAJson(tamano > 0 ? QByteArray(datos, tamano) : QByteArray("", 0));
}

QJsonValue ValorSqlite(sqlite3_stmt* sentencia, int columna) {
    switch (sqlite3_column_type(sentencia, columna)) {
    case SQLITE_INTEGER:
        return QJsonValue(static_cast<qint64>(sqlite3_column_int64(sentencia, columna)));
    case SQLITE_FLOAT:
        return ValorAJson(sqlite3_column_double(sentencia, columna));
    case SQLITE_TEXT:
        return TextoJson(reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna)),
                         sqlite3_column_bytes(sentencia, columna));
    case SQLITE_BLOB:
        return BlobJson(static_cast<const char*>(sqlite3_column_blob(sentencia, columna)),
                        sqlite3_column_bytes(sentencia, columna));
    default:
        return QJsonValue::Null;
    }
}

const CursorSqlite* LectorSqlite(const Cursor* lector) { return dynamic_cast<const CursorSqlite*>(lector); }

}  // namespace

bool FilaSqliteAJson(const Cursor* lector, QJsonArray& fila) {
    const CursorSqlite* sqlite = LectorSqlite(lector);
    if (sqlite == nullptr) return false;
    sqlite3_stmt* sentencia = sqlite->Manejador();
    for (int c = 0; c < sqlite->Columnas(); ++c) fila.append(ValorSqlite(sentencia, c));
    return true;
}

bool FilasSqlite::Copiar(const Cursor* lector) {
    const CursorSqlite* sqlite = LectorSqlite(lector);
    if (sqlite == nullptr) return false;
    sqlite3_stmt* sentencia = sqlite->Manejador();
    columnas_ = static_cast<std::size_t>(sqlite->Columnas());
    for (int c = 0; c < sqlite->Columnas(); ++c) {
        Valor valor{sqlite3_column_type(sentencia, c), 0, 0.0, 0, 0};
        switch (valor.clase) {
        case SQLITE_INTEGER:
            valor.entero = sqlite3_column_int64(sentencia, c);
            break;
        case SQLITE_FLOAT:
            valor.real = sqlite3_column_double(sentencia, c);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The bytes are asked for in the value's own class: a text is
            // never turned into a blob or back.
            const char* datos = valor.clase == SQLITE_TEXT
                                    ? reinterpret_cast<const char*>(sqlite3_column_text(sentencia, c))
                                    : static_cast<const char*>(sqlite3_column_blob(sentencia, c));
            valor.desde = bytes_.size();
            valor.largo = sqlite3_column_bytes(sentencia, c);
            if (valor.largo > 0) bytes_.append(datos, valor.largo);
            break;
        }
        default:
            break;
        }
        valores_.push_back(valor);
    }
    return true;
}

QJsonArray FilasSqlite::Json(std::size_t fila) const {
    QJsonArray json;
    const char* bytes = bytes_.constData();
    for (std::size_t c = fila * columnas_; c < (fila + 1) * columnas_; ++c) {
        const Valor& valor = valores_[c];
        switch (valor.clase) {
        case SQLITE_INTEGER:
            json.append(QJsonValue(valor.entero));
            break;
        case SQLITE_FLOAT:
            json.append(ValorAJson(valor.real));
            break;
        case SQLITE_TEXT:
            json.append(TextoJson(bytes + valor.desde, valor.largo));
            break;
        case SQLITE_BLOB:
            json.append(BlobJson(bytes + valor.desde, valor.largo));
            break;
        default:
            json.append(QJsonValue::Null);
            break;
        }
    }
    return json;
}

void FilasSqlite::Vaciar() {
    valores_.clear();
    bytes_.resize(0);  // the capacity stays
}
