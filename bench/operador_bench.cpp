/*
 * Implements the benchmark's Operador, which is the installed operator for as long as the object
 * lives and records each message, error and progress text instead of showing it.
 */
#include "bench/operador_bench.h"

#include "framework/error_sistema.h"

OperadorBench::OperadorBench() {
    InstalarOperador(this);
}

OperadorBench::~OperadorBench() {
    InstalarOperador(nullptr);
}

void OperadorBench::Reiniciar() {
    avances = 0;
    ultimoAvance.clear();
    mensajes.clear();
    errores.clear();
}

int OperadorBench::MsgBox(const QString& texto, int estilo, const QString& /*titulo*/) {
    // Only the low four bits choose the answer: a style of 0x24 gives Si, one of 0x30 gives
    // Aceptar.
    mensajes << QStringLiteral("%1: %2").arg(estilo).arg(texto);
    // Style values with Yes and No buttons (4) get Yes; the rest are acknowledged.
    return (estilo & 0x0F) == 4 ? Respuesta::Si : Respuesta::Aceptar;
}

int OperadorBench::MostrarError(const ErrorSistema& error, const QString& contexto, const QString& /*sinOmitir*/) {
    errores << contexto + QStringLiteral(": ") + error.TextoCompleto();
    return Respuesta::Anular;
}

void OperadorBench::ProgresoIniciar(const QString& /*titulo*/) {}

void OperadorBench::ProgresoAvanzar(const QString& texto) {
    ++avances;
    ultimoAvance = texto;
}

void OperadorBench::ProgresoFinalizar() {}

void OperadorBench::ProgresoVisible(bool /*visible*/) {}

void OperadorBench::TerminarPrograma(int codigo) {
    // Throws with the code instead of returning, as the [[noreturn]] declaration requires.
    throw ProgramaTerminado{codigo};
}
