#pragma once

class QWidget;

// Gives a window the suite's icon and toolbar style:
// - the icon named by "IconoDelSistema" in section "Iconos" of "CN000pr.INI"
//   (default "ICONQUILTARMC"), taken from the program's own icon resources;
//   a name the resources do not hold leaves the window's icon as it was;
// - unless the window's class is FRMMDI (in any letter case): the suite's
//   preparation of the window, BarrasPlanas as the "StyleBar" of its toolbar
//   parts "UtilQvo1", "TBarRep1" and "Util0011", and one pass of the event
//   loop.
// The parts are found by object name, at any depth, without regard to case.
// A part receives the style only when it already carries a "StyleBar"
// property, declared or dynamic. When BarrasPlanas holds no value the parts
// receive that empty value as it is: a dynamic "StyleBar" is then removed
// (it reads back as no value), a declared one of type QVariant holds the
// empty value, and a declared one of another type is reset or takes its
// type's default.
//
// Every statement runs with its errors ignored: a failure is abandoned where
// it happens and the next statement runs; nothing reaches the caller.
void Decorar_Formulario(QWidget* ventana);
