#pragma once

#include <Qt>

class QKeyEvent;

// Key codes as the suite's key-down handlers receive them: the Windows
// virtual-key number of the key (letters 65-90, digits 48-57, Enter 13,
// Esc 27, ...). Every key press gives a code other than 0.
int CodigoTecla(const QKeyEvent& evento);

// The shift state of a key-down handler: 1 Shift, 2 Ctrl, 4 Alt, added up.
int EstadoMayusculas(Qt::KeyboardModifiers modificadores);
