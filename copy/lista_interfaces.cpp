/*
 * Walks the header-table query from its first row and hands each row's trimmed, non-Null Nombre to
 * the callback at once; an empty result returns before any call.
 */
#include "copy/lista_interfaces.h"

#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"
#include "framework/texto.h"

namespace {
const QString kColumnaNombre = QStringLiteral("Nombre");
}  // namespace

void LeerNombresInterfaces(const std::function<void(const QString&)>& recibir) {
    ObjDatos().ConexionAbierta();  // the data object's connection: error 5 when there is none
    Recordset rs;                  // released when the reading ends
    ObjDatos().AbrirRecordset(rs, ConsultaListaInterfaces(), Ado::CursorDinamico, Ado::BloqueoOptimista,
                              Ado::ComandoSinEspecificar);
    // With no rows, MoverPrimero is never called and `recibir` never runs.
    if (rs.BOF()) return;
    rs.MoverPrimero();
    while (!rs.FinDatos()) {
        recibir(QuitarEspacios(ObjUtiles().ValorNoNulo(rs.Valor(kColumnaNombre)).toString()));
        rs.MoverSiguiente();
    }
}
