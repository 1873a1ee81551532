/*
 * Wraps a connection's transaction and per-operation savepoints in objects whose destructors roll
 * back whatever was not confirmed or released. Transaccion sets a marker savepoint right after
 * beginning, and releasing it at commit shows whether the driver dropped the transaction;
 * PuntoGuardado sets, releases or rolls back a second fixed-name savepoint, turning any failure
 * there into TransaccionPerdida.
 */
#include "framework/transaccion.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/motor_datos.h"

namespace {
const QString MarcaTransaccion = QStringLiteral("utl_transaccion");
const QString MarcaOperacion = QStringLiteral("utl_operacion");
}  // namespace

Transaccion::Transaccion(Conexion& conexion) : conexion_(conexion), conMarca_(conexion.AdmitePuntosGuardado()) {
    conexion_.IniciarTransaccion();
    if (!conMarca_) return;
    try {
        // A constructor that throws gets no destructor call, so the transaction is rolled back
        // here before rethrowing.
        conexion_.Motor().PonerPuntoGuardado(MarcaTransaccion);
    } catch (...) {
        try { conexion_.DeshacerTransaccion(); } catch (...) {}
        throw;
    }
}

Transaccion::~Transaccion() {
    if (confirmada_) return;
    try {
        conexion_.DeshacerTransaccion();
    } catch (...) {
        // Nothing more can be done here; the server drops an unfinished
        // transaction when the connection ends.
    }
}

void Transaccion::Confirmar() {
    if (conMarca_ && !marcaLiberada_) {
        try {
            conexion_.Motor().LiberarPuntoGuardado(MarcaTransaccion);
        } catch (const ErrorSistema& error) {
            throw TransaccionPerdida::Por(error);
        }
        // Released once: a commit tried again finds it gone.
        marcaLiberada_ = true;
    }
    // If the commit throws, confirmada_ stays false and the destructor rolls back.
    conexion_.ConfirmarTransaccion();
    confirmada_ = true;
}

PuntoGuardado::PuntoGuardado(Conexion& conexion) : conexion_(conexion) {
    conexion_.Motor().PonerPuntoGuardado(MarcaOperacion);
}

PuntoGuardado::~PuntoGuardado() {
    if (!abierto_) return;
    try {
        Deshacer();
    } catch (...) {
    }
}

void PuntoGuardado::Liberar() {
    if (!abierto_) return;
    // Cleared first, so after a failed release the destructor does not try to roll back.
    abierto_ = false;
    try {
        conexion_.Motor().LiberarPuntoGuardado(MarcaOperacion);
    } catch (const ErrorSistema& error) {
        throw TransaccionPerdida::Por(error);
    }
}

void PuntoGuardado::Deshacer() {
    if (!abierto_) return;
    abierto_ = false;
    try {
        conexion_.Motor().VolverAPuntoGuardado(MarcaOperacion);
        // Rolling back to a savepoint keeps it, so it is released as well.
        conexion_.Motor().LiberarPuntoGuardado(MarcaOperacion);
    } catch (const ErrorSistema& error) {
        throw TransaccionPerdida::Por(error);
    }
}
