/*
 * Translates Qt key events to Windows virtual-key numbers and modifier flags. Letters, digits and
 * function keys are computed from their offset in Qt's contiguous ranges, other named keys come
 * from a table, then the platform's own code, else 255, so no key yields 0.
 */
#include "dialog/codigo_tecla.h"

#include <QKeyEvent>

namespace {

// Windows' number for keys that have one and are not a letter or digit.
int CodigoEspecial(int tecla) {
    // 0 here means no entry, and sends CodigoTecla on to the native code.
    switch (tecla) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 42;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

// Windows reserves 255 for keys without a virtual-key number of their own.
constexpr int kSinCodigoPropio = 255;

}  // namespace

int CodigoTecla(const QKeyEvent& evento) {
    const int tecla = evento.key();
    // Qt's letter keys share the ASCII codes, so Key_C gives 'A' + 2 = 67.
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return 'A' + (tecla - Qt::Key_A);
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return '0' + (tecla - Qt::Key_0);
    // F1 is 112, so Key_F5 gives 112 + 4 = 116.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return 112 + (tecla - Qt::Key_F1);
    if (const int especial = CodigoEspecial(tecla); especial != 0) return especial;
    const auto nativo = static_cast<int>(evento.nativeVirtualKey());
    // 0 means the platform gave no code, and 255 is left to kSinCodigoPropio, so only 1 to 254 are
    // taken as they come.
    if (nativo > 0 && nativo <= 0xFE) return nativo;
    return kSinCodigoPropio;
}

// Shift with Ctrl gives 1 | 2 = 3; other modifiers, such as Meta, add nothing.
int EstadoMayusculas(Qt::KeyboardModifiers modificadores) {
    int estado = 0;
    if (modificadores & Qt::ShiftModifier) estado |= 1;
    if (modificadores & Qt::ControlModifier) estado |= 2;
    if (modificadores & Qt::AltModifier) estado |= 4;
    return estado;
}
