#include "copy/pasos_copia.h"

#include "copy/mensajes_copia.h"
#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_progreso.h"
#include "framework/trampas.h"
#include "framework/transaccion.h"

bool PasosCopia::Paso(const std::function<void()>& operacion) {
    switch (ConReintento(MensajeCopia::Contexto, operacion, [] { ObjProgreso().Visible(false); })) {
    case Desenlace::Hecho: return true;
    case Desenlace::Omitido: return false;
    case Desenlace::Anulado: break;
    }
    throw CopiaAnulada{};
}

void PasosCopia::PasoSinOmitir(const std::function<void()>& operacion) {
    if (ConReintentoSinOmitir(MensajeCopia::Contexto, MensajeCopia::SinOmitir, operacion,
                              [] { ObjProgreso().Visible(false); }) != Desenlace::Hecho)
        throw CopiaAnulada{};
}

bool PasosCopia::PasoEnTransaccion(Conexion& conexion, const std::function<void()>& operacion) {
    return Paso([&] { ConPuntoGuardado(conexion, operacion); });
}

void ConPuntoGuardado(Conexion& conexion, const std::function<void()>& operacion, bool deshacerEntera) {
    // The embedded engine (and most servers) undo just the failed statement
    // and keep the transaction usable: no savepoint needed, none paid for.
    const bool conPunto = conexion.NecesitaPuntosGuardado() || (deshacerEntera && conexion.AdmitePuntosGuardado());
    if (!conPunto) {
        try {
            operacion();
        } catch (const ErrorSistema& error) {
            // Rows stored after a transaction the engine has ended would be
            // committed one by one: the copy cannot go on.
            if (!conexion.TransaccionAbierta())
                throw TransaccionPerdida::Por(error);
            throw;
        }
        return;
    }
    PuntoGuardado punto(conexion);
    try {
        operacion();
    } catch (...) {
        punto.Deshacer();  // raises TransaccionPerdida when the transaction is gone
        throw;
    }
    punto.Liberar();
}
