/*
 * Defines the two start-up globals, empty until Inicio_Sistema assigns them.
 */
#include "startup/globales.h"

QString SeccionIni;
QVariant BarrasPlanas;
