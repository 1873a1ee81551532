#pragma once

#include <QString>

// The command line's two streams. Results go to standard output in UTF-8,
// one line each, so that scripts can read them; messages, reasons and errors
// go to standard error.
void EscribirResultado(const QString& linea);
void EscribirAviso(const QString& linea);

// Qt's own diagnostics (a driver's warning about the statement it just
// failed, say) repeat what the command reports itself, in its words: they are
// dropped, critical ones excepted, unless QT_LOGGING_RULES asks for Qt's
// messages.
void SilenciarAvisosDeQt();
