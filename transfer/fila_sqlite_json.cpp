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

// One value as the statement holds it: its storage class, its number, or
// where its bytes are (in the statement, or copied out of it).
struct ValorLeido {
    int clase;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    qint64 entero = 0;
    double real = 0.0;
    const char* datos = nullptr;
    qsizetype largo = 0;
};

ValorLeido LeerValor(sqlite3_stmt* sentencia, int columna) {
    ValorLeido valor{sqlite3_column_type(sentencia, columna)};
    switch (valor.clase) {
    case SQLITE_INTEGER:
        valor.entero = sqlite3_column_int64(sentencia, columna);
        break;
    case SQLITE_FLOAT:
        valor.real = sqlite3_column_double(sentencia, columna);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // The bytes are asked for in the value's own class: a text is never
        // turned into a blob or back.
        valor.datos = valor.clase == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna))
                                                 : static_cast<const char*>(sqlite3_column_blob(sentencia, columna));
        valor.largo = sqlite3_column_bytes(sentencia, columna);
        break;
    default:
        break;
    }
    return valor;
}

QJsonValue ValorJson(const ValorLeido& valor) {
    switch (valor.clase) {
    case SQLITE_INTEGER:
        return QJsonValue(valor.entero);
    case SQLITE_FLOAT:
        return ValorAJson(valor.real);
    case SQLITE_TEXT:
        return TextoJson(valor.datos, valor.largo);
    case SQLITE_BLOB:
        return BlobJson(valor.datos, valor.largo);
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
    for (int c = 0; c < sqlite->Columnas(); ++c) fila.append(ValorJson(LeerValor(sentencia, c)));
    return true;
}

bool FilasSqlite::Copiar(const Cursor* lector) {
    const CursorSqlite* sqlite = LectorSqlite(lector);
    if (sqlite == nullptr) return false;
    sqlite3_stmt* sentencia = sqlite->Manejador();
    columnas_ = static_cast<std::size_t>(sqlite->Columnas());
    for (int c = 0; c < sqlite->Columnas(); ++c) {
        const ValorLeido leido = LeerValor(sentencia, c);
        Valor valor{leido.clase, leido.entero, leido.real, bytes_.size(), leido.largo};
        if (leido.largo > 0) bytes_.append(leido.datos, leido.largo);
        valores_.push_back(valor);
    }
    return true;
}

QJsonArray FilasSqlite::Json(std::size_t fila) const {
    QJsonArray json;
    const char* bytes = bytes_.constData();
    for (std::size_t c = fila * columnas_; c < (fila + 1) * columnas_; ++c) {
        const Valor& valor = valores_[c];
        json.append(ValorJson({valor.clase, valor.entero, valor.real, bytes + valor.desde, valor.largo}));
    }
    return json;
}

void FilasSqlite::Vaciar() {
    valores_.clear();
    bytes_.resize(0);  // the capacity stays
}
