/*
 * The operator is static, so the address handed to InstallarOperador stays valid; the global is
 * set before Form_Load, and the unique_ptr keeps the window alive through the event loop.
 */
#include "dialog/aplicacion_dialogo.h"

#include "dialog/frm_utl_interf.h"
#include "dialog/operador_qt.h"
#include "framework/trampas.h"

#include <QApplication>
#include <memory>

int EjecutarDialogo() {
    static OperadorQt operadorVentanas;
    InstalarOperador(&operadorVentanas);

    auto ventana = std::make_unique<FrmUtlInterf>();
    Global::FrmUtlInterf = ventana.get();
    EjecutarManejador([&] { ventana->Form_Load(); });
    ventana->show();
    return QApplication::exec();
}
