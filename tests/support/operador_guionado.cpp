/*
 * Stands in for the program's operator during a test. Constructing one installs it and destroying
 * it uninstalls it, so it lives exactly as long as the test that owns it. Each display appends one
 * formatted line to `eventos`. Questions and error displays take the next scripted answer from
 * their queue, or a fixed default when the queue is empty. The hooks alMostrarError and alAvanzar
 * let a test act at those moments.
 */
#include "support/operador_guionado.h"

#include "framework/error_sistema.h"

OperadorGuionado::OperadorGuionado() {
    InstalarOperador(this);
}

OperadorGuionado::~OperadorGuionado() {
    InstalarOperador(nullptr);
}

QStringList OperadorGuionado::Eventos(const QString& prefijo) const {
    QStringList elegidos;
    for (const QString& evento : eventos)
        if (evento.startsWith(prefijo)) elegidos << evento;
    return elegidos;
}

// Default answer: a style whose low four bits equal 4 gets No, any other style gets Aceptar. For
// example 0x24 gives No and 0x21 gives Aceptar.
int OperadorGuionado::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    eventos << QStringLiteral("MsgBox %1 %2: %3").arg(estilo).arg(titulo, texto);
    if (!respuestasMsgBox.empty()) {
        const int respuesta = respuestasMsgBox.front();
        respuestasMsgBox.pop_front();
        return respuesta;
    }
    return (estilo & 0x0F) == 4 ? Respuesta::No : Respuesta::Aceptar;
}

int OperadorGuionado::MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) {
    QString evento = QStringLiteral("Error %1 %2: %3").arg(contexto).arg(error.Numero()).arg(error.Descripcion());
    if (!sinOmitir.isEmpty()) evento += QStringLiteral(" | sin Omitir: ") + sinOmitir;
    eventos << evento;
    // The hook runs before the answer is taken, so a test can remove a failure's cause before the
    // program acts on a retry.
    if (alMostrarError) alMostrarError();
    if (!respuestasError.empty()) {
        const int respuesta = respuestasError.front();
        respuestasError.pop_front();
        return respuesta;
    }
    return Respuesta::Anular;
}

void OperadorGuionado::ProgresoIniciar(const QString& titulo) {
    eventos << QStringLiteral("Progreso Iniciar %1").arg(titulo);
}

void OperadorGuionado::ProgresoAvanzar(const QString& texto) {
    // Counted even when registrarAvances is false, so alAvanzar always sees the true count.
    ++avances;
    if (alAvanzar) alAvanzar(avances);
    if (registrarAvances) eventos << QStringLiteral("Progreso Avanzar %1").arg(texto);
}

void OperadorGuionado::ProgresoFinalizar() {
    eventos << QStringLiteral("Progreso Finalizar");
}

void OperadorGuionado::ProgresoVisible(bool visible) {
    eventos << QStringLiteral("Progreso Visible %1").arg(visible ? 1 : 0);
}

void OperadorGuionado::TerminarPrograma(int codigo) {
    eventos << QStringLiteral("Terminar %1").arg(codigo);
    terminado = true;
    codigoTerminacion = codigo;
    // State is recorded before the throw, so a test that catches ProgramaTerminado can read it.
    // The call never returns.
    throw ProgramaTerminado{codigo};
}
