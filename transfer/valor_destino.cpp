/*
 * Checks file values against the QMetaType of a target column and converts them, reporting a
 * mismatch through an error string rather than throwing. ValorParaDestino sends integer targets to
 * Entero, which reduces the value to a long double and compares it with the range Rango gives for
 * the column type. Other targets are checked or parsed by kind and then returned. EsFechaIso
 * recognises the plain YYYY-MM-DD text of a real calendar day.
 */
#include "transfer/valor_destino.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <limits>

namespace {

bool EsEntero(int id) {
    switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The range of the integer type `id`, as long doubles so both signs fit.
void Rango(int id, long double& minimo, long double& maximo) {
    // Each bound is held as a long double; for example, UInt gives 0 to 4294967295. Long and
    // LongLong take the default signed 64-bit range.
    switch (id) {
    case QMetaType::Short: minimo = std::numeric_limits<short>::min(); maximo = std::numeric_limits<short>::max(); return;
    case QMetaType::UShort: minimo = 0; maximo = std::numeric_limits<unsigned short>::max(); return;
    case QMetaType::Int: minimo = std::numeric_limits<int>::min(); maximo = std::numeric_limits<int>::max(); return;
    case QMetaType::UInt: minimo = 0; maximo = std::numeric_limits<unsigned int>::max(); return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: minimo = 0; maximo = static_cast<long double>(std::numeric_limits<qulonglong>::max()); return;
    default: minimo = static_cast<long double>(std::numeric_limits<qlonglong>::min());
             maximo = static_cast<long double>(std::numeric_limits<qlonglong>::max()); return;
    }
}

// Accepts integers, booleans, whole doubles and integer text. Integers keep their incoming type,
// while doubles and text become qlonglong.
QVariant Entero(const QVariant& valor, int id, QString& error) {
    long double numero = 0;
    QVariant resultado = valor;
    switch (valor.metaType().id()) {
    case QMetaType::LongLong:
        numero = static_cast<long double>(valor.toLongLong());
        break;
    case QMetaType::ULongLong:
        numero = static_cast<long double>(valor.toULongLong());
        break;
    case QMetaType::Bool:
        // A boolean becomes 0 or 1 with no range check, since both fit any integer column.
        return valor.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double real = valor.toDouble();
        // Only a double with no fraction survives the round trip through qlonglong: 3.0 passes as
        // 3, and 3.5 is refused.
        if (real != static_cast<double>(static_cast<qlonglong>(real))) {
            error = QStringLiteral("%1 no es un número entero").arg(real);
            return {};
        }
        numero = real;
        resultado = static_cast<qlonglong>(real);
        break;
    }
    case QMetaType::QString: {
        bool bien = false;
        // Surrounding spaces are trimmed first, so " 42 " reads as 42.
        const QString texto = valor.toString().trimmed();
        const qlonglong entero = texto.toLongLong(&bien);
        if (!bien) {
            error = QStringLiteral("«%1» no es un número entero").arg(valor.toString());
            return {};
        }
        numero = static_cast<long double>(entero);
        resultado = entero;
        break;
    }
    default:
        error = QStringLiteral("un valor de tipo %1 no es un número entero").arg(QString::fromLatin1(valor.metaType().name()));
        return {};
    }
    long double minimo = 0, maximo = 0;
    Rango(id, minimo, maximo);
    // For example, 70000 for a Short column lies above 32767 and is refused, and the message gives
    // the range as -32768 to 32767.
    if (numero < minimo || numero > maximo) {
        error = QStringLiteral("%1 no cabe en la columna (de %2 a %3)")
                    .arg(valor.toString())
                    .arg(static_cast<double>(minimo), 0, 'f', 0)
                    .arg(static_cast<double>(maximo), 0, 'f', 0);
        return {};
    }
    return resultado;
}

}  // namespace

QVariant ValorParaDestino(QVariant valor, QMetaType tipo, QString& error) {
    const int id = tipo.id();
    const int actual = valor.metaType().id();
    if (EsEntero(id)) return Entero(valor, id, error);
    if (id == QMetaType::Double || id == QMetaType::Float) {
        // For a real target, text is only checked with the C locale, so "1.5" passes and "1,5"
        // does not; the value itself goes on unchanged.
        if (actual == QMetaType::QString) {
            bool bien = false;
            QLocale::c().toDouble(valor.toString().trimmed(), &bien);
            if (!bien) error = QStringLiteral("«%1» no es un número").arg(valor.toString());
        } else if (actual != QMetaType::LongLong && actual != QMetaType::ULongLong && actual != QMetaType::Double &&
                   actual != QMetaType::Bool) {
            error = QStringLiteral("un valor de tipo %1 no es un número").arg(QString::fromLatin1(valor.metaType().name()));
        }
        return valor;
    }
    // Text for a date, time or date-time column is parsed as ISO 8601 and returned as the Qt type,
    // and a failed parse also sets error.
    if (id == QMetaType::QDate && actual == QMetaType::QString) {
        const QDate fecha = QDate::fromString(valor.toString(), Qt::ISODate);
        if (!fecha.isValid()) error = QStringLiteral("«%1» no es una fecha").arg(valor.toString());
        return fecha;
    }
    if (id == QMetaType::QTime && actual == QMetaType::QString) {
        const QTime hora = QTime::fromString(valor.toString(), Qt::ISODateWithMs);
        if (!hora.isValid()) error = QStringLiteral("«%1» no es una hora").arg(valor.toString());
        return hora;
    }
    if (id == QMetaType::QDateTime && actual == QMetaType::QString) {
        const QDateTime momento = QDateTime::fromString(valor.toString(), Qt::ISODateWithMs);
        if (!momento.isValid()) error = QStringLiteral("«%1» no es una fecha y hora").arg(valor.toString());
        return momento;
    }
    // Integers, doubles and binary data cannot stand for dates. Any other pairing, such as a QDate
    // value for a date column, falls through unchanged.
    if ((id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime) &&
        (actual == QMetaType::LongLong || actual == QMetaType::Double || actual == QMetaType::QByteArray)) {
        error = QStringLiteral("%1 no es una fecha ni una hora").arg(valor.toString());
        return {};
    }
    return valor;
}

bool EsFechaIso(QStringView texto) {
    // Length and dash positions are tested before any digit, so "2024-2-29" fails at once; each
    // field must be all ASCII digits.
    if (texto.size() != 10 || texto[4] != u'-' || texto[7] != u'-') return false;
    const auto numero = [&](qsizetype desde, qsizetype hasta, int& valor) {
        valor = 0;
        for (qsizetype i = desde; i < hasta; ++i) {
            const char16_t c = texto[i].unicode();
            if (c < u'0' || c > u'9') return false;
            valor = valor * 10 + (c - u'0');
        }
        return true;
    };
    int anio = 0, mes = 0, dia = 0;
    // QDate::isValid checks the day against its month and leap year: 2024-02-29 passes, and
    // 2023-02-29 does not.
    return numero(0, 4, anio) && numero(5, 7, mes) && numero(8, 10, dia) && QDate::isValid(anio, mes, dia);
}
