/*
 * Passes the progress window's calls to the operator, dropping the maximum and step values it
 * receives.
 */
#include "framework/obj_progreso.h"

#include "framework/obj_utiles.h"
#include "framework/operador.h"
#include "framework/unico.h"

ClsProgreso& ObjProgreso() {
    return Unico<ClsProgreso>::Obtener();
}

void ClsProgreso::Iniciar(const QString& titulo, int /*maximo*/) {
    // Restarted first, so the window's first TextoAvance text numbers row 1.
    ObjUtiles().ReiniciarAvance();
    operador().ProgresoIniciar(titulo);
}

void ClsProgreso::Avanzar(int /*valor*/, const QString& texto) {
    operador().ProgresoAvanzar(texto);
}

void ClsProgreso::Finalizar() {
    operador().ProgresoFinalizar();
}

void ClsProgreso::Visible(bool visible) {
    operador().ProgresoVisible(visible);
}
