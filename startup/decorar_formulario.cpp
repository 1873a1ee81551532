/*
 * Defines Decorar_Formulario, which takes a window and returns without acting.
 */
#include "startup/decorar_formulario.h"

void Decorar_Formulario(QWidget* /*ventana*/) {}
