#include "framework/insercion_postgres.h"

#include "framework/error_sistema.h"
#include "framework/sql_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

void EscribirTexto(QByteArray& json, const QString& texto) {
    json += '"';
    const QByteArray utf8 = texto.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 0xF];
        } else {
            json += c;
        }
    }
    json += '"';
}

void EscribirValor(QByteArray& json, const QVariant& valor) {
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QByteArray) {
        const QByteArray datos = valor.toByteArray();
        if (datos.isNull()) {
            json += "null";
        } else {
            json += "\"\\\\x";  // bytea's hex input form: \x followed by the bytes
            json += datos.toHex();
            json += '"';
        }
        return;
    }
    if (valor.isNull() || tipo == QMetaType::UnknownType) {
        json += "null";
        return;
    }
    switch (tipo) {
    case QMetaType::Bool:
        json += valor.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::LongLong:
    case QMetaType::Long:
        json += QByteArray::number(valor.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        json += QByteArray::number(valor.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // As text, in the shortest form that reads back as the same double.
        EscribirTexto(json, QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    case QMetaType::QDate:
        EscribirTexto(json, valor.toDate().toString(Qt::ISODate));
        return;
    case QMetaType::QTime:
        EscribirTexto(json, valor.toTime().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QDateTime:
        EscribirTexto(json, valor.toDateTime().toString(Qt::ISODateWithMs));
        return;
    default:
        EscribirTexto(json, valor.toString());
        return;
    }
}

}  // namespace

QByteArray InsercionPostgres::DocumentoJson(const QStringList& columnas, const QList<QVariantList>& filas) {
    QList<QByteArray> claves;
    for (const QString& columna : columnas) {
        QByteArray clave;
        EscribirTexto(clave, columna);
        claves << clave + ':';
    }
    QByteArray json;
    json.reserve(filas.size() * columnas.size() * 24);
    json += '[';
    for (qsizetype f = 0; f < filas.size(); ++f) {
        if (f > 0) json += ',';
        json += '{';
        const QVariantList& fila = filas[f];
        for (qsizetype c = 0; c < fila.size(); ++c) {
            if (c > 0) json += ',';
            json += claves[c];
            EscribirValor(json, fila[c]);
        }
        json += '}';
    }
    json += ']';
    return json;
}

int InsercionPostgres::FilasPorLote(int) const {
    return 1000;
}

void InsercionPostgres::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    const QString lista = columnas.join(QLatin1Char(','));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, ?::json)")
                            .arg(tabla_, lista);
    const int porLote = FilasPorLote(static_cast<int>(columnas.size()));
    for (qsizetype desde = 0; desde < filas.size(); desde += porLote) {
        const QList<QVariantList> lote = filas.mid(desde, porLote);
        QSqlQuery consulta(base_);
        if (!consulta.prepare(sql)) throw ErrorDeSql(consulta.lastError(), sql);
        consulta.addBindValue(QString::fromUtf8(DocumentoJson(columnas, lote)));
        if (!consulta.exec()) throw ErrorDeSql(consulta.lastError(), sql);
    }
}
