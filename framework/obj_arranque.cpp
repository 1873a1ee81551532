/*
 * Returns, by reference, the ClsArranque object that Unico<ClsArranque>::Obtener hands out.
 */
#include "framework/obj_arranque.h"

#include "framework/unico.h"

ClsArranque& ObjArranque() {
    return Unico<ClsArranque>::Obtener();
}
