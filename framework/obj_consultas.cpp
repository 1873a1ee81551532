/*
 * Returns, by reference, the ClsConsultas object that Unico<ClsConsultas>::Obtener hands out.
 */
#include "framework/obj_consultas.h"

#include "framework/unico.h"

ClsConsultas& ObjConsultas() {
    return Unico<ClsConsultas>::Obtener();
}
