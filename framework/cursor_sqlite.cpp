#include "framework/cursor_sqlite.h"

#include "framework/sql_error.h"
#include "framework/tipos_sqlite.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <sqlite3.h>

CursorSqlite::CursorSqlite(sqlite3* base, const QString& sql, const QVariantList& parametros)
    : base_(base), sql_(sql) {
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(base_, texto.constData(), static_cast<int>(texto.size()), &sentencia_, nullptr) !=
        SQLITE_OK)
        throw ErrorDeSqlite(sqlite3_errcode(base_), sqlite3_errmsg(base_), sql_);
    for (int i = 0; i < parametros.size(); ++i) {
        if (EnlazarValorSqlite(sentencia_, i + 1, parametros[i]) != SQLITE_OK)
            throw ErrorDeSqlite(sqlite3_errcode(base_), sqlite3_errmsg(base_), sql_);
    }
    const int columnas = sqlite3_column_count(sentencia_);
    nombres_.reserve(columnas);
    tipos_.reserve(columnas);
    for (int i = 0; i < columnas; ++i) {
        nombres_.push_back(QString::fromUtf8(sqlite3_column_name(sentencia_, i)));
        const char* declarado = sqlite3_column_decltype(sentencia_, i);
        tipos_.push_back(TipoDeclaradoSqlite(declarado ? QString::fromUtf8(declarado) : QString()));
    }
}

CursorSqlite::~CursorSqlite() {
    sqlite3_finalize(sentencia_);
}

bool CursorSqlite::Siguiente() {
    const int codigo = sqlite3_step(sentencia_);
    if (codigo == SQLITE_ROW) return true;
    if (codigo == SQLITE_DONE) return false;
    throw ErrorDeSqlite(codigo, sqlite3_errmsg(base_), sql_);
}

QVariant CursorSqlite::Valor(int columna) const {
    switch (sqlite3_column_type(sentencia_, columna)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(sentencia_, columna));
    case SQLITE_FLOAT:
        return sqlite3_column_double(sentencia_, columna);
    case SQLITE_TEXT: {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, columna));
        return QString::fromUtf8(texto, sqlite3_column_bytes(sentencia_, columna));
    }
    case SQLITE_BLOB: {
        const auto* datos = static_cast<const char*>(sqlite3_column_blob(sentencia_, columna));
        const int tamano = sqlite3_column_bytes(sentencia_, columna);
        // An empty blob must stay an empty value, not become a Null one.
        return tamano > 0 ? QByteArray(datos, tamano) : QByteArray("", 0);
    }
    default:
        return QVariant(tipos_[columna]);  // a Null of the column's declared type
    }
}

int EnlazarValorSqlite(sqlite3_stmt* sentencia, int indice, const QVariant& valor) {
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
        return sqlite3_bind_blob64(sentencia, indice, datos.constData(), static_cast<sqlite3_uint64>(datos.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return sqlite3_bind_text(sentencia, indice, valor.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return sqlite3_bind_text(sentencia, indice, valor.toTime().toString(Qt::ISODateWithMs).toUtf8().constData(),
                                 -1, SQLITE_TRANSIENT);
    case QMetaType::QDateTime:
        return sqlite3_bind_text(sentencia, indice,
                                 valor.toDateTime().toString(Qt::ISODateWithMs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    default: {
        const QByteArray texto = valor.toString().toUtf8();
        return sqlite3_bind_text64(sentencia, indice, texto.constData(), static_cast<sqlite3_uint64>(texto.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

