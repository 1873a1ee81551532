#include "copy/fuente_consulta.h"

#include "copy/pasos_copia.h"
#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"

void FuenteConsulta::Abrir(PasosCopia& pasos) {
    for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
        pasos.Paso([&] {
            ObjDatos().AbrirRecordset(recordsets_[i], TablasInterface()[i].Seleccion(), Ado::CursorSoloAdelante,
                                      Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {origen_});
        });
        filas_[i] = std::make_unique<FilasRecordset>(recordsets_[i]);
    }
}

FilasOrigen* FuenteConsulta::Filas(std::size_t indice) {
    // A selection that could not be opened (and was ignored) has no rows to give.
    return recordsets_[indice].Abierto() ? filas_[indice].get() : nullptr;
}
