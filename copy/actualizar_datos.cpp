#include "copy/actualizar_datos.h"

#include "copy/copia_estructura.h"
#include "copy/pasos_copia.h"
#include "copy/vista_copia.h"

void Actualizar_Datos(VistaCopia& ventana) {
    PasosCopia pasos;
    try {
        QString nuevo, origen;
        pasos.Paso([&] { nuevo = ventana.NuevoNombre(); });
        pasos.Paso([&] { origen = ventana.InterfaceSeleccionada(); });
        if (CopiarEstructura(origen, nuevo, SiExisteNombre::Preguntar).fin != ResultadoCopia::Fin::Copiada) return;
        pasos.Paso([&] { ventana.Inicializa(); });
    } catch (const CopiaAnulada&) {
        // Abandoned after the commit: the copy is stored, the window stays as it is.
    }
}
