#pragma once

#include <functional>

class Conexion;

// Raised when the operator abandons the copy; it unwinds the copy, and the
// transaction guard on the way rolls everything back.
struct CopiaAnulada {};

// Runs the copy's operations one at a time under the operator's retry,
// ignore and abort, with "Actualizar_Datos" as the context of the error
// display; the progress window is hidden before each display.
class PasosCopia {
public:
    // Returns true when the operation ran, false when it failed and the
    // operator chose to go on without it; raises CopiaAnulada on abort.
    bool Paso(const std::function<void()>& operacion);

    // A step the copy cannot go on without (opening the connection,
    // beginning and committing the transaction): retry or abort only, so
    // nothing is ever written outside the transaction. Returns when the
    // operation ran; raises CopiaAnulada on abort.
    void PasoSinOmitir(const std::function<void()>& operacion);

    // The same for a statement inside the transaction. Where a failed
    // statement would spoil the whole transaction (PostgreSQL), it runs
    // under a savepoint of its own, so that retry and ignore leave the rest
    // of the transaction intact.
    bool PasoEnTransaccion(Conexion& conexion, const std::function<void()>& operacion);
};

// Runs `operacion` under a savepoint where the engine needs one to keep the
// transaction usable after a failure (and, with `deshacerEntera`, wherever
// savepoints exist, so that an operation of several statements is undone
// whole), rolling back to it when the operation fails; the error passes on.
void ConPuntoGuardado(Conexion& conexion, const std::function<void()>& operacion, bool deshacerEntera = false);
