/*
 * Converts values between QVariant and the file's JSON. Null, booleans, integers that fit qint64
 * and texts stay plain JSON. Reals, dates, times, date-times, binaries and larger unsigned
 * integers become single-member objects whose key names the kind and whose text holds the value.
 * ValorAJson writes that form, and JsonAValor reads it back, sending objects to LeerMarcado. Every
 * reading fault returns a null QVariant with the reason in error.
 */
#include "transfer/valor_intercambio.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QTime>

#include <charconv>
#include <limits>
#include <optional>

namespace {

// These are the keys of the marked objects, and the writer and LeerMarcado both compare against
// these same strings.
const QString kReal = QStringLiteral("real");
const QString kEntero = QStringLiteral("int");
const QString kFecha = QStringLiteral("date");
const QString kHora = QStringLiteral("time");
const QString kFechaHora = QStringLiteral("datetime");
const QString kBinario = QStringLiteral("base64");

QJsonObject Marcado(const QString& clase, const QString& texto) {
    // One insert: cheaper than the initializer list's pairs, on every real
    // of every row.
    QJsonObject objeto;
    objeto.insert(clase, texto);
    return objeto;
}

// The double that `texto` writes when it is in the form a real is written
// (optional minus, digits, optional fraction, optional exponent with its
// sign), read without a locale; nullopt for anything else, which the C
// locale then reads as before.
std::optional<double> RealEscrito(QStringView texto) {
    // At most 40 characters are accepted, so the text always fits the stack buffer handed to
    // from_chars.
    constexpr qsizetype Largo = 40;
    if (texto.isEmpty() || texto.size() > Largo) return std::nullopt;
    char ascii[Largo];
    qsizetype i = 0;
    const auto caracter = [&](qsizetype j) { return texto[j].unicode(); };
    const auto digitos = [&] {
        const qsizetype desde = i;
        while (i < texto.size() && caracter(i) >= '0' && caracter(i) <= '9') ++i;
        return i > desde;
    };
    // Accepted: "-12.5e+03". Rejected with nullopt: "1e5" (no exponent sign), "+1" and ".5", which
    // then go to the C locale reading.
    if (caracter(i) == '-') ++i;
    if (!digitos()) return std::nullopt;
    if (i < texto.size() && caracter(i) == '.') {
        ++i;
        if (!digitos()) return std::nullopt;
    }
    if (i < texto.size() && caracter(i) == 'e') {
        ++i;
        if (i >= texto.size() || (caracter(i) != '+' && caracter(i) != '-')) return std::nullopt;
        ++i;
        if (!digitos()) return std::nullopt;
    }
    if (i != texto.size()) return std::nullopt;
    // Every character is known to be ASCII here, so narrowing each one to char loses nothing.
    for (qsizetype j = 0; j < texto.size(); ++j) ascii[j] = static_cast<char>(caracter(j));
    double real = 0;
    const auto [fin, error] = std::from_chars(ascii, ascii + texto.size(), real);
    if (error != std::errc() || fin != ascii + texto.size()) return std::nullopt;
    return real;
}

QVariant Fallo(QString& error, const QString& motivo) {
    error = motivo;
    return {};
}

QVariant LeerMarcado(const QJsonObject& objeto, QString& error) {
    // A marked value must be exactly one member whose value is text, so {"int": 5} or a two-member
    // object is refused.
    if (objeto.size() != 1 || !objeto.begin().value().isString())
        return Fallo(error, QStringLiteral("un valor debe ser null, un número, true/false, un texto o un objeto "
                                           "de un solo miembro de texto"));
    const QString clase = objeto.begin().key();
    const QString texto = objeto.begin().value().toString();
    bool bien = false;
    if (clase == kReal) {
        if (const std::optional<double> escrito = RealEscrito(texto)) return *escrito;
        const double real = QLocale::c().toDouble(texto, &bien);
        // The exact texts ValorAJson writes for non-finite reals are accepted even when the C
        // locale reading fails on them.
        if (!bien && texto != QLatin1String("inf") && texto != QLatin1String("-inf") &&
            texto != QLatin1String("nan"))
            return Fallo(error, QStringLiteral("«%1» no es un número real").arg(texto));
        if (!bien) {
            if (texto == QLatin1String("nan")) return std::numeric_limits<double>::quiet_NaN();
            const double infinito = std::numeric_limits<double>::infinity();
            return texto.startsWith(QLatin1Char('-')) ? -infinito : infinito;
        }
        return real;
    }
    if (clase == kEntero) {
        // The unsigned reading comes first, so values above qint64's maximum, which ValorAJson
        // marks this way, stay exact. A text the unsigned reading refuses, such as a negative one,
        // gets the signed reading. A leading plus is refused either way.
        const qulonglong sinSigno = texto.toULongLong(&bien);
        if (bien && !texto.startsWith(QLatin1Char('+'))) return sinSigno;
        const qlonglong conSigno = texto.toLongLong(&bien);
        if (bien && !texto.startsWith(QLatin1Char('+'))) return conSigno;
        return Fallo(error, QStringLiteral("«%1» no es un número entero").arg(texto));
    }
    if (clase == kFecha) {
        const QDate fecha = QDate::fromString(texto, Qt::ISODate);
        if (!fecha.isValid()) return Fallo(error, QStringLiteral("«%1» no es una fecha (AAAA-MM-DD)").arg(texto));
        return fecha;
    }
    if (clase == kHora) {
        const QTime hora = QTime::fromString(texto, Qt::ISODateWithMs);
        if (!hora.isValid()) return Fallo(error, QStringLiteral("«%1» no es una hora (hh:mm:ss)").arg(texto));
        return hora;
    }
    if (clase == kFechaHora) {
        const QDateTime momento = QDateTime::fromString(texto, Qt::ISODateWithMs);
        if (!momento.isValid())
            return Fallo(error, QStringLiteral("«%1» no es una fecha y hora ISO 8601").arg(texto));
        return momento;
    }
    if (clase == kBinario) {
        const auto datos = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Decoding must succeed and the text length must be a multiple of four, so "QQ==" is
        // accepted while "QQ" is refused.
        if (!datos || texto.size() % 4 != 0)
            return Fallo(error, QStringLiteral("el binario no está en base64"));
        // Empty binary is a value of its own, never a Null.
        return datos.decoded.isNull() ? QByteArray("", 0) : datos.decoded;
    }
    return Fallo(error, QStringLiteral("clase de valor desconocida: «%1»").arg(clase));
}

}  // namespace

QJsonValue ValorAJson(const QVariant& valor) {
    // QByteArray values skip this test and go to their own case. That case writes a null array as
    // JSON null and an empty one as empty base64 text, which LeerMarcado reads back as empty.
    if (valor.isNull() && valor.metaType().id() != QMetaType::QByteArray) return QJsonValue::Null;
    switch (valor.metaType().id()) {
    case QMetaType::UnknownType:
        return QJsonValue::Null;
    case QMetaType::Bool:
        return valor.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QJsonValue(valor.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong numero = valor.toULongLong();
        // Unsigned values up to qint64's maximum stay plain JSON numbers. Larger ones, such as
        // 18446744073709551615, are written as marked int text, since the writer passes integers
        // to QJsonValue only as qint64.
        if (numero <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return QJsonValue(static_cast<qint64>(numero));
        return Marcado(kEntero, QString::number(numero));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = valor.toDouble();
        // NaN is the only value unequal to itself. It and both infinities get the text forms that
        // LeerMarcado accepts, since JSON numbers cannot carry them.
        if (real != real) return Marcado(kReal, QStringLiteral("nan"));
        if (real == std::numeric_limits<double>::infinity()) return Marcado(kReal, QStringLiteral("inf"));
        if (real == -std::numeric_limits<double>::infinity()) return Marcado(kReal, QStringLiteral("-inf"));
        // Writes the shortest text that reads back as the same double. Reals are always marked,
        // which keeps 2.0, written as "2", from reading back as an integer.
        return Marcado(kReal, QString::number(real, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::QDate:
        return Marcado(kFecha, valor.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return Marcado(kHora, valor.toTime().toString(Qt::ISODateWithMs));
    case QMetaType::QDateTime:
        return Marcado(kFechaHora, valor.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray: {
        const QByteArray datos = valor.toByteArray();
        if (datos.isNull()) return QJsonValue::Null;
        return Marcado(kBinario, QString::fromLatin1(datos.toBase64()));
    }
    default:
        return valor.toString();
    }
}

QVariant JsonAValor(QJsonValueConstRef json, QString& error) {
    // Null, booleans, numbers and texts read in place, without a copy of
    // the value; the marked kinds as any value.
    switch (json.type()) {
    case QJsonValue::Null:
        return {};
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::String:
        return json.toString();
    default:
        return JsonAValor(QJsonValue(json), error);
    }
}

QVariant JsonAValor(const QJsonValue& json, QString& error) {
    switch (json.type()) {
    case QJsonValue::Null:
        return {};
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        // Qt keeps a JSON integer exact as a 64-bit integer; a number with a
        // fraction reads as a double.
        const QVariant numero = json.toVariant();
        // Whole numbers come back as LongLong and all others as double: 7 stays the integer 7, and
        // 7.5 becomes a double.
        if (numero.metaType().id() == QMetaType::LongLong) return numero;
        return numero.toDouble();
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Object:
        return LeerMarcado(json.toObject(), error);
    case QJsonValue::Array:
    case QJsonValue::Undefined:
        break;
    }
    return Fallo(error, QStringLiteral("un valor no puede ser una lista"));
}
