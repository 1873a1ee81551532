#include "copy/actualizar_datos.h"

#include "copy/vista_copia.h"

void Actualizar_Datos(VistaCopia& /*ventana*/) {}
