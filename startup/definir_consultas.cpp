#include "startup/definir_consultas.h"

void Definir_Consultas() {}
