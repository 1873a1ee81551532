#include "startup/opciones.h"

void Cargar_Opciones(const QString& /*carpetaAplicacion*/) {}
