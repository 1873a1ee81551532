/*
 * Wraps an SQLite prepared statement so that it is finalized on every way out, and turns each
 * engine refusal into an ErrorSistema carrying the statement's text. Enlazar binds a QVariantList
 * through EnlazarValorSqlite, which picks the storage class from the value's Qt type; Paso steps,
 * and Reiniciar readies the statement for another run with the same bindings.
 */
#include "framework/sentencia_sqlite.h"

#include "framework/sql_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <sqlite3.h>
#include <utility>

SentenciaSqlite::SentenciaSqlite(sqlite3* base, const QString& sql) : base_(base), sql_(sql) {
    // The byte count is passed, so the engine does not scan the text for its end.
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(base_, texto.constData(), static_cast<int>(texto.size()), &sentencia_, nullptr) !=
        SQLITE_OK) {
        const ErrorSistema error = ErrorDeSqlite(sqlite3_errcode(base_), sqlite3_errmsg(base_), sql_);
        sqlite3_finalize(sentencia_);  // null after a failed prepare; harmless either way
        sentencia_ = nullptr;
        throw error;
    }
}

SentenciaSqlite::~SentenciaSqlite() {
    sqlite3_finalize(sentencia_);
}

// The moved-from object keeps a null handle, which its destructor finalizes as a no-op.
SentenciaSqlite::SentenciaSqlite(SentenciaSqlite&& otra) noexcept
    : base_(otra.base_), sentencia_(std::exchange(otra.sentencia_, nullptr)), sql_(std::move(otra.sql_)) {}

SentenciaSqlite& SentenciaSqlite::operator=(SentenciaSqlite&& otra) noexcept {
    if (this != &otra) {
        sqlite3_finalize(sentencia_);
        base_ = otra.base_;
        sentencia_ = std::exchange(otra.sentencia_, nullptr);
        sql_ = std::move(otra.sql_);
    }
    return *this;
}

void SentenciaSqlite::Fallo(int codigo) const {
    throw ErrorDeSqlite(codigo, sqlite3_errmsg(base_), sql_);
}

void SentenciaSqlite::Enlazar(const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i) {
        // SQLite numbers parameters from 1, hence i + 1; the first refusal raises and leaves the
        // earlier bindings in place.
        const int codigo = EnlazarValorSqlite(sentencia_, i + 1, valores[i]);
        if (codigo != SQLITE_OK) Fallo(codigo);
    }
}

bool SentenciaSqlite::Paso() {
    const int codigo = sqlite3_step(sentencia_);
    if (codigo == SQLITE_ROW) return true;
    if (codigo == SQLITE_DONE) return false;
    const ErrorSistema error = ErrorDeSqlite(codigo, sqlite3_errmsg(base_), sql_);
    // The reset comes before the throw, so the statement can be run again after the error is
    // caught.
    sqlite3_reset(sentencia_);
    throw error;
}

void SentenciaSqlite::Reiniciar() {
    sqlite3_reset(sentencia_);
}

int EnlazarValorSqlite(sqlite3_stmt* sentencia, int indice, const QVariant& valor) {
    // Byte arrays skip this test and go to their own case, which tests the bytes themselves, so an
    // empty but non-null array binds a zero-length blob rather than NULL.
    if (valor.isNull() && valor.metaType().id() != QMetaType::QByteArray)
        return sqlite3_bind_null(sentencia, indice);
    switch (valor.metaType().id()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(sentencia, indice);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return sqlite3_bind_int64(sentencia, indice, valor.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return sqlite3_bind_int64(sentencia, indice, static_cast<sqlite3_int64>(valor.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(sentencia, indice, valor.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray datos = valor.toByteArray();
        if (datos.isNull()) return sqlite3_bind_null(sentencia, indice);
        // SQLITE_TRANSIENT makes the engine copy the bytes, since `datos` is gone once this case
        // returns.
        return sqlite3_bind_blob64(sentencia, indice, datos.constData(), static_cast<sqlite3_uint64>(datos.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        // Dates bind as ISO text, yyyy-MM-dd; -1 lets the engine read up to the NUL, and TRANSIENT
        // copies the text before the temporary byte array is destroyed.
        return sqlite3_bind_text(sentencia, indice, valor.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    case QMetaType::QTime:
        // Times and timestamps keep their milliseconds, as HH:mm:ss.zzz.
        return sqlite3_bind_text(sentencia, indice, valor.toTime().toString(Qt::ISODateWithMs).toUtf8().constData(),
                                 -1, SQLITE_TRANSIENT);
    case QMetaType::QDateTime:
        return sqlite3_bind_text(sentencia, indice,
                                 valor.toDateTime().toString(Qt::ISODateWithMs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    default: {
        // Everything else, strings included, binds as its QString text in UTF-8, its length given
        // in bytes.
        const QByteArray texto = valor.toString().toUtf8();
        return sqlite3_bind_text64(sentencia, indice, texto.constData(), static_cast<sqlite3_uint64>(texto.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}
