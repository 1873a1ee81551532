#pragma once

class QWidget;

// Gives a window the suite's icon and toolbar style; ignores every error.
void Decorar_Formulario(QWidget* ventana);
