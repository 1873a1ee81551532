/*
 * Holds the suite's shared helpers: path and text tidying, Null replacement, numbered progress
 * texts, and error display passed on to the operator, with the progress counter as the object's
 * one piece of state.
 */
#include "framework/obj_utiles.h"

#include "framework/error_sistema.h"
#include "framework/operador.h"
#include "framework/unico.h"

#include <QDir>

ClsUtiles& ObjUtiles() {
    return Unico<ClsUtiles>::Obtener();
}

QString ClsUtiles::NormalizarRuta(const QString& carpeta) {
    QString ruta = QDir::fromNativeSeparators(carpeta);
    // On Windows C:\datos becomes C:\datos\; a folder already ending in either separator is
    // unchanged.
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return QDir::toNativeSeparators(ruta);
}

QString ClsUtiles::QuitarCaracter(const QString& texto, const QString& caracter, int inicio, int cantidad) {
    // Nothing is removed for an empty character, or for a start or count below 1.
    if (caracter.isEmpty() || inicio < 1 || cantidad < 1) return texto;
    QString resultado = texto;
    qsizetype desde = inicio - 1;
    for (int quitados = 0; quitados < cantidad; ++quitados) {
        const qsizetype donde = resultado.indexOf(caracter, desde);
        if (donde < 0) break;
        resultado.remove(donde, caracter.size());
        // The search goes on from where the removal happened, so with cantidad 2 the text axxb
        // becomes ab.
        desde = donde;
    }
    return resultado;
}

QVariant ClsUtiles::ValorNoNulo(const QVariant& valor, QMetaType tipo) {
    if (!valor.isNull()) return valor;
    // A Null that carries no type uses the caller's tipo; an unknown or invalid type falls to
    // empty text.
    const QMetaType cual = valor.metaType().isValid() ? valor.metaType() : tipo;
    switch (cual.id()) {
    case QMetaType::Bool:
        return false;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return 0;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return 0u;
    case QMetaType::LongLong:
    case QMetaType::Long:
        return qlonglong(0);
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return qulonglong(0);
    case QMetaType::Double:
    case QMetaType::Float:
        return 0.0;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
        return QVariant(cual);  // no empty value: stays Null
    default:
        return QString(QLatin1String(""));
    }
}

QString ClsUtiles::TextoAvance() {
    // Asked once per copied row: joined, not formatted.
    return QStringLiteral("Copiando registro ") + QString::number(++avance_);
}

int ClsUtiles::MostrarError(const ErrorSistema& error, const QString& contexto) {
    return operador().MostrarError(error, contexto, QString());
}

// Passes motivo on, where MostrarError passes an empty one.
int ClsUtiles::MostrarErrorSinOmitir(const ErrorSistema& error, const QString& contexto, const QString& motivo) {
    return operador().MostrarError(error, contexto, motivo);
}
