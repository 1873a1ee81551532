/*
 * Console operator: messages and errors go to standard error, questions are answered No, errors
 * are answered with abort, and progress rewrites a single terminal line. operador() returns the
 * installed operator, or else a function-static console one.
 */
#include "framework/operador_consola.h"

#include "framework/error_sistema.h"
#include "framework/plataforma.h"

#include <cstdio>

namespace {
void Escribir(const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

Operador* instalado = nullptr;
}  // namespace

int OperadorConsola::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    Escribir(titulo + QStringLiteral(": ") + texto);
    // A low nibble of 4 means Yes and No buttons (Pregunta is 32 + 4), so the answer is No; any
    // other style gets Aceptar.
    return (estilo & 0x0F) == 4 ? Respuesta::No : Respuesta::Aceptar;
}

int OperadorConsola::MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) {
    Escribir(contexto + QStringLiteral(": ") + error.TextoCompleto());
    if (!sinOmitir.isEmpty()) Escribir(sinOmitir);
    return Respuesta::Anular;
}

void OperadorConsola::ProgresoIniciar(const QString& titulo) {
    // Progress is printed only when plataforma::ErrorEsTerminal reports true, and this is checked
    // again at each start.
    progresoEnTerminal_ = plataforma::ErrorEsTerminal();
    avances_ = 0;
    if (progresoEnTerminal_) Escribir(titulo);
}

void OperadorConsola::ProgresoAvanzar(const QString& texto) {
    ++avances_;
    // A terminal line rewritten every few hundred rows is all the eye follows.
    if (progresoEnTerminal_ && avances_ % 500 == 1) {
        std::fprintf(stderr, "\r%s", texto.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

void OperadorConsola::ProgresoFinalizar() {
    // Ends the rewritten line, if one was written, so that later output starts on a new line.
    if (progresoEnTerminal_ && avances_ > 0) std::fputc('\n', stderr);
    progresoEnTerminal_ = false;
}

void OperadorConsola::ProgresoVisible(bool visible) {
    // Hiding the progress also ends the line, but keeps the terminal flag for later advances.
    if (!visible && progresoEnTerminal_ && avances_ > 0) std::fputc('\n', stderr);
}

void OperadorConsola::TerminarPrograma(int codigo) {
    plataforma::TerminarProceso(codigo);
}

Operador& operador() {
    static OperadorConsola consola;
    // The installed operator is not owned, so it must outlive its installation.
    return instalado ? *instalado : consola;
}

void InstalarOperador(Operador* nuevo) {
    instalado = nuevo;
}
