/*
 * Builds the program's error values. The full text is formatted once, in the constructor, and kept
 * as UTF-8 for what(). Two helpers make the lost-transaction and missing-column errors.
 */
#include "framework/error_sistema.h"

ErrorSistema::ErrorSistema(int numero, QString descripcion, QString sentencia)
    : numero_(numero), descripcion_(std::move(descripcion)), sentencia_(std::move(sentencia)),
      utf8_(TextoCompleto().toUtf8()) {}

QString ErrorSistema::TextoCompleto() const {
    QString texto = QStringLiteral("Error %1: %2").arg(numero_).arg(descripcion_);
    if (!sentencia_.isEmpty())
        texto += QStringLiteral("\nSentencia: %1").arg(sentencia_);
    return texto;
}

TransaccionPerdida TransaccionPerdida::Por(const ErrorSistema& causa) {
    return TransaccionPerdida(
        NumeroError::BaseDatos,
        QStringLiteral("La base de datos ya deshizo la transacción; no se guardó nada de la copia. (%1)")
            .arg(causa.Descripcion()),
        causa.Sentencia());
}

ErrorSistema CampoInexistente(const QString& tabla, const QString& campo) {
    return ErrorSistema(NumeroError::ElementoNoEncontrado,
                        QStringLiteral("La tabla %1 no tiene el campo «%2».").arg(tabla, campo));
}
