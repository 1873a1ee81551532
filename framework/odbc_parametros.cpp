/*
 * Turns each QVariant into the bytes and the ODBC C and SQL types of one statement marker, and
 * binds them. The bytes stay alive in ParametrosOdbc while the statement runs. Preparar picks the
 * binding from the variant's meta type and falls back to text. Enlazar calls it for each value in
 * order, then sets the indicator to Null, to the byte length or to zero. EsNuloParaBase decides
 * Null from the variant alone, and TextoUtf8DeValor gives the text form for databases that read
 * every value as text.
 */
#include "framework/odbc_parametros.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>

// Text is bound by copying QString's UTF-16 units straight into the buffer as SQLWCHAR data, which
// holds only while both have the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text is bound as UTF-16");

namespace {

// Text longer than this goes as long text, for drivers that limit the other.
constexpr qsizetype kBytesTextoCorto = 254;

// Copies the value's bytes in native order into a QByteArray, so the parameter owns its buffer; an
// SQLINTEGER gives 4 bytes.
template <typename T>
QByteArray Bytes(const T& valor) {
    return QByteArray(reinterpret_cast<const char*>(&valor), sizeof(T));
}

// One marker's C type and SQL type, its size and decimals, and whether its
// length is that of its bytes.
struct Enlace {
    // The default stays in force for UTF-16 text, whose branch in Preparar never sets the C type.
    SQLSMALLINT tipoC = SQL_C_WCHAR;
    SQLSMALLINT tipoSql = SQL_WVARCHAR;
    // Stays 0 for fixed-size C types, whose size the driver knows from the type.
    SQLULEN tamano = 0;
    SQLSMALLINT decimales = 0;
    // When false, Enlazar sets the indicator to 0 instead of the byte count.
    bool largoVariable = false;
};

// Fills `datos` with the value's bytes and returns how to bind them; `datos` must be the buffer
// that is later bound, since the driver keeps its pointer.
Enlace Preparar(const QVariant& valor, bool textoUtf8, QByteArray& datos) {
    Enlace e;
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        e.tipoC = SQL_C_BIT;
        e.tipoSql = SQL_BIT;
        // A logical value travels as one byte, 1 or 0.
        datos = Bytes(static_cast<SQLCHAR>(valor.toBool() ? 1 : 0));
        break;
    case QMetaType::Short:
        e.tipoC = SQL_C_SSHORT;
        e.tipoSql = SQL_SMALLINT;
        datos = Bytes(static_cast<SQLSMALLINT>(valor.toInt()));
        break;
    case QMetaType::Int:
    // Each of these fits in 32 signed bits, so they widen to SQL_INTEGER without loss.
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        e.tipoC = SQL_C_SLONG;
        e.tipoSql = SQL_INTEGER;
        datos = Bytes(static_cast<SQLINTEGER>(valor.toInt()));
        break;
    // UInt goes to signed 64 bits so that values above 2147483647 stay positive.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        e.tipoC = SQL_C_SBIGINT;
        e.tipoSql = SQL_BIGINT;
        datos = Bytes(static_cast<SQLBIGINT>(valor.toLongLong()));
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        e.tipoC = SQL_C_UBIGINT;
        e.tipoSql = SQL_BIGINT;
        datos = Bytes(static_cast<SQLUBIGINT>(valor.toULongLong()));
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        e.tipoC = SQL_C_DOUBLE;
        e.tipoSql = SQL_DOUBLE;
        datos = Bytes(static_cast<SQLDOUBLE>(valor.toDouble()));
        break;
    case QMetaType::QByteArray:
        e.tipoC = SQL_C_BINARY;
        e.tipoSql = SQL_LONGVARBINARY;
        datos = valor.toByteArray();
        // At least 1, so an empty byte array still declares a positive column size; its indicator
        // is then 0 bytes.
        e.tamano = static_cast<SQLULEN>(std::max<qsizetype>(datos.size(), 1));
        e.largoVariable = true;
        break;
    case QMetaType::QDate: {
        // A null date still fills a struct here; Enlazar binds it as Null through EsNuloParaBase.
        const QDate fecha = valor.toDate();
        DATE_STRUCT dato{};
        dato.year = static_cast<SQLSMALLINT>(fecha.year());
        dato.month = static_cast<SQLUSMALLINT>(fecha.month());
        dato.day = static_cast<SQLUSMALLINT>(fecha.day());
        e.tipoC = SQL_C_DATE;
        e.tipoSql = SQL_DATE;
        datos = Bytes(dato);
        break;
    }
    case QMetaType::QTime: {
        const QTime hora = valor.toTime();
        TIME_STRUCT dato{};
        dato.hour = static_cast<SQLUSMALLINT>(hora.hour());
        dato.minute = static_cast<SQLUSMALLINT>(hora.minute());
        dato.second = static_cast<SQLUSMALLINT>(hora.second());
        e.tipoC = SQL_C_TIME;
        e.tipoSql = SQL_TIME;
        datos = Bytes(dato);
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        const QDate fecha = momento.date();
        const QTime hora = momento.time();
        TIMESTAMP_STRUCT dato{};
        dato.year = static_cast<SQLSMALLINT>(fecha.year());
        dato.month = static_cast<SQLUSMALLINT>(fecha.month());
        dato.day = static_cast<SQLUSMALLINT>(fecha.day());
        dato.hour = static_cast<SQLUSMALLINT>(hora.hour());
        dato.minute = static_cast<SQLUSMALLINT>(hora.minute());
        dato.second = static_cast<SQLUSMALLINT>(hora.second());
        // 250 ms gives a fraction of 250000000 nanoseconds.
        dato.fraction = static_cast<SQLUINTEGER>(hora.msec()) * 1000000u;  // nanoseconds
        e.tipoC = SQL_C_TIMESTAMP;
        e.tipoSql = SQL_TIMESTAMP;
        // Size 23 with 3 decimals matches the millisecond precision that the fraction carries.
        e.tamano = 23;  // yyyy-mm-dd hh:mm:ss.fff
        e.decimales = 3;
        datos = Bytes(dato);
        break;
    }
    default: {
        // Text, and whatever else as its text.
        const QString texto = valor.toString();
        if (textoUtf8) {
            datos = texto.toUtf8();
            e.tipoC = SQL_C_CHAR;
            // The size is counted in bytes, so text of 300 UTF-8 bytes goes as SQL_LONGVARCHAR.
            e.tipoSql = datos.size() > kBytesTextoCorto ? SQL_LONGVARCHAR : SQL_VARCHAR;
            e.tamano = static_cast<SQLULEN>(std::max<qsizetype>(datos.size(), 1));
        } else {
            // The UTF-16 units are copied as bytes: "año" gives 6 bytes and a declared size of 3
            // characters.
            datos = QByteArray(reinterpret_cast<const char*>(texto.utf16()),
                               texto.size() * qsizetype(sizeof(SQLWCHAR)));
            // The bound is compared with bytes, so 128 UTF-16 units (256 bytes) already go as long
            // text.
            e.tipoSql = datos.size() > kBytesTextoCorto ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            e.tamano = static_cast<SQLULEN>(std::max<qsizetype>(texto.size(), 1));
        }
        e.largoVariable = true;
        break;
    }
    }
    return e;
}

}  // namespace

// isNull covers an invalid variant; the cases below then check the null of the contained value
// itself.
bool EsNuloParaBase(const QVariant& valor) {
    if (valor.isNull()) return true;
    switch (valor.metaType().id()) {
    case QMetaType::QString:
        // A null QString is Null, but an empty one such as "" is bound as empty text.
        return valor.toString().isNull();
    case QMetaType::QByteArray:
        return valor.toByteArray().isNull();
    case QMetaType::QDate:
        return valor.toDate().isNull();
    case QMetaType::QTime:
        return valor.toTime().isNull();
    case QMetaType::QDateTime:
        return valor.toDateTime().isNull();
    // A valid number or logical value is never Null.
    default:
        return false;
    }
}

QByteArray TextoUtf8DeValor(const QVariant& valor) {
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Signed kinds all go through long long, and unsigned kinds through unsigned long long, so
        // every value keeps its digits.
        return QByteArray::number(valor.toLongLong());
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(valor.toULongLong());
    case QMetaType::QString:
        return valor.toString().toUtf8();
    case QMetaType::Float:
    case QMetaType::Double:
        // The shortest text that reads back as the same double.
        return QByteArray::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: {
        const QTime hora = valor.toTime();
        // Milliseconds are written only when they are not zero: 10:05:00, but 10:05:00.250.
        return hora.toString(hora.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")).toLatin1();
    }
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        return momento
            .toString(momento.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toLatin1();
    }
    case QMetaType::QByteArray:
        // Byte arrays pass through unchanged.
        return valor.toByteArray();
    default:
        return valor.toString().toUtf8();
    }
}

bool ParametrosOdbc::Enlazar(SQLHSTMT sentencia, const QVariantList& valores, bool textoUtf8) {
    // Clearing and then resizing once, before any binding, keeps each element in place; the driver
    // holds pointers to each element's datos and indicador until the statement runs.
    parametros_.clear();
    parametros_.resize(static_cast<std::size_t>(valores.size()));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QVariant& valor = valores[i];
        Parametro& p = parametros_[static_cast<std::size_t>(i)];
        const Enlace e = Preparar(valor, textoUtf8, p.datos);
        // Null is judged from the variant, not from the prepared bytes, which may still hold a
        // struct.
        if (EsNuloParaBase(valor))
            p.indicador = SQL_NULL_DATA;
        else
            p.indicador = e.largoVariable ? SQLLEN(p.datos.size()) : 0;
        // Stops at the first marker the driver refuses; the markers before it stay bound.
        const SQLRETURN r = SQLBindParameter(sentencia, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, e.tipoC,
                                             e.tipoSql, e.tamano, e.decimales, p.datos.data(),
                                             SQLLEN(p.datos.size()), &p.indicador);
        if (!SQL_SUCCEEDED(r)) return false;
    }
    return true;
}
