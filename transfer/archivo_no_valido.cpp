/*
 * Builds the message once, with a line prefix when positive, keeping its UTF-8 for what().
 */
#include "transfer/archivo_no_valido.h"

ArchivoNoValido::ArchivoNoValido(QString motivo, qint64 linea)
    : motivo_(std::move(motivo)), linea_(linea), utf8_(Texto().toUtf8()) {}

QString ArchivoNoValido::Texto() const {
    if (linea_ <= 0) return motivo_;
    return QStringLiteral("línea %1: %2").arg(linea_).arg(motivo_);
}
