/*
 * Gives the fixed halves, Contable and UtlInterf, of this program's settings-file section.
 */
#include "framework/obj_sistema.h"

#include "framework/unico.h"

ClsSistema& ObjSistema() {
    return Unico<ClsSistema>::Obtener();
}

QString ClsSistema::SeccionParte1() {
    return QStringLiteral("Contable");
}

QString ClsSistema::SeccionParte2() {
    return QStringLiteral("UtlInterf");
}
