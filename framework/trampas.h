#pragma once

#include <QString>
#include <functional>

class ErrorSistema;

// The program's three ways of trapping errors, each written once here.

// What became of an operation run under the operator's retry/ignore/abort.
enum class Desenlace {
    Hecho,    // it ran (perhaps after retries)
    Omitido,  // it failed and the operator chose to go on without it
    Anulado,  // it failed and the operator chose to abandon
};

// Retry/ignore/abort: runs `operacion`; when it raises an ErrorSistema the
// error goes to ObjUtiles().MostrarError with `contexto`, and the answer
// decides: retry runs it again, ignore returns Omitido, anything else
// returns Anulado. `antesDeMostrar`, when given, runs before each display.
// A TransaccionPerdida is shown once and always ends in Anulado.
Desenlace ConReintento(const QString& contexto, const std::function<void()>& operacion,
                       const std::function<void()>& antesDeMostrar = {});

// The same for an operation that cannot be skipped: the display offers abort
// and retry only, with `motivo` saying why, and never returns Omitido (an
// answer other than retry abandons).
Desenlace ConReintentoSinOmitir(const QString& contexto, const QString& motivo, const std::function<void()>& operacion,
                                const std::function<void()>& antesDeMostrar = {});

// Start-up: runs one statement of the start-up sequence. Error 5 is stepped
// over (returns false: the statement's remaining work is dropped); any other
// error passes on to the caller. Returns true when the statement completed.
bool PasoInicio(const std::function<void()>& sentencia);

// Decoration: runs one statement and ignores every error it raises.
void SinErrores(const std::function<void()>& sentencia) noexcept;

// The platform's handling of an error that nothing trapped: reports it in a
// message and ends the program.
[[noreturn]] void ManejarNoAtrapado(const ErrorSistema& error);

// Boundary of an event handler: nothing may leave a Qt slot as an exception.
// Untrapped errors go to ManejarNoAtrapado; a scripted operator's
// ProgramaTerminado ends the handler quietly.
void EjecutarManejador(const std::function<void()>& manejador) noexcept;
