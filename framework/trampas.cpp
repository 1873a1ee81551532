/*
 * Runs caller-supplied operations under the program's error-trapping policies: retry with the
 * operator's choice, start-up steps that step over one error number, best-effort decoration, and
 * event-handler boundaries. Both retry entry points share one loop that differs only in whether
 * the ignore answer is offered. Errors that escape a handler reach one fatal path that shows the
 * message and stops the process.
 */
#include "framework/trampas.h"

#include "framework/error_sistema.h"
#include "framework/obj_utiles.h"
#include "framework/operador.h"
#include "framework/plataforma.h"

namespace {

// Retry/ignore/abort, or retry/abort when `sinOmitir` says why there is no ignore.
Desenlace Reintentando(const QString& contexto, const QString& sinOmitir, const std::function<void()>& operacion,
                       const std::function<void()>& antesDeMostrar) {
    // An empty reason is what marks the ignore answer as available.
    const bool omitible = sinOmitir.isEmpty();
    const auto mostrar = [&](const ErrorSistema& error) {
        if (antesDeMostrar) antesDeMostrar();
        return omitible ? ObjUtiles().MostrarError(error, contexto)
                        : ObjUtiles().MostrarErrorSinOmitir(error, contexto, sinOmitir);
    };
    for (;;) {
        try {
            operacion();
            return Desenlace::Hecho;
        } catch (const TransaccionPerdida& perdida) {
            mostrar(perdida);
            return Desenlace::Anulado;
        } catch (const ErrorSistema& error) {
            const int respuesta = mostrar(error);
            if (respuesta == Respuesta::Reintentar) continue;
            // An ignore answer from a display that did not offer it still abandons.
            if (respuesta == Respuesta::Omitir && omitible) return Desenlace::Omitido;
            return Desenlace::Anulado;
        }
    }
}

}  // namespace

Desenlace ConReintento(const QString& contexto, const std::function<void()>& operacion,
                       const std::function<void()>& antesDeMostrar) {
    return Reintentando(contexto, QString(), operacion, antesDeMostrar);
}

Desenlace ConReintentoSinOmitir(const QString& contexto, const QString& motivo, const std::function<void()>& operacion,
                                const std::function<void()>& antesDeMostrar) {
    return Reintentando(contexto, motivo, operacion, antesDeMostrar);
}

bool PasoInicio(const std::function<void()>& sentencia) {
    try {
        sentencia();
        return true;
    } catch (const ErrorSistema& error) {
        if (error.Numero() == NumeroError::LlamadaNoValida) return false;
        // Rethrown as is, so the caller sees the original error type.
        throw;
    }
}

void SinErrores(const std::function<void()>& sentencia) noexcept {
    try {
        sentencia();
    } catch (...) {
        // Decoration is best effort: a statement that fails is abandoned.
    }
}

void ManejarNoAtrapado(const ErrorSistema& error) {
    operador().MsgBox(error.TextoCompleto(), Estilo::Critico, QStringLiteral("utlinterf"));
    operador().TerminarPrograma(1);
    // Ends the process even if the operator's termination returns.
    plataforma::TerminarProceso(1);  // an operator must not come back from TerminarPrograma
}

void EjecutarManejador(const std::function<void()>& manejador) noexcept {
    // The outer try also covers ManejarNoAtrapado, so a ProgramaTerminado raised while reporting
    // ends the handler too.
    try {
        try {
            manejador();
        } catch (const ErrorSistema& error) {
            ManejarNoAtrapado(error);
        } catch (const std::exception& error) {
            // Other standard exceptions become an invalid-call error carrying their what() text.
            ManejarNoAtrapado(ErrorSistema(NumeroError::LlamadaNoValida, QString::fromUtf8(error.what())));
        }
    } catch (const ProgramaTerminado&) {
        // A scripted operator ended the run; the handler ends here.
    }
}
