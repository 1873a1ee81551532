/*
 * Writes the command line's two streams and silences Qt's lesser diagnostics.
 */
#include "console/consola_salida.h"

#include <QtGlobal>

#include <cstdio>

void EscribirResultado(const QString& linea) {
    // Results are written in UTF-8, while messages use the local 8-bit encoding.
    const QByteArray bytes = linea.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void EscribirAviso(const QString& linea) {
    std::fflush(stdout);  // keeps both streams in order on a terminal
    const QByteArray bytes = linea.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

void SilenciarAvisosDeQt() {
    // When QT_LOGGING_RULES is set, Qt's handler is left in place.
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) return;
    // The static holds the previous handler for the lambda, which reaches it without a capture,
    // and the handler is installed only on the first call.
    static const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
            // Warnings, info and debug messages are dropped; critical and fatal ones go to the
            // previous handler, or to standard error when there was none.
            if (tipo != QtCriticalMsg && tipo != QtFatalMsg) return;
            if (anterior != nullptr)
                anterior(tipo, contexto, mensaje);
            else
                EscribirAviso(mensaje);
        });
}
