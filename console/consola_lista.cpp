#include "console/consola_lista.h"

#include "console/consola_codigos.h"
#include "console/consola_salida.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"
#include "framework/texto.h"

namespace {
// The dialog's list reads the header table in the order the database gives.
const QString kColumnaNombre = QStringLiteral("Nombre");
const QString kContexto = QStringLiteral("--list");
}  // namespace

int ListarInterfaces() {
    try {
        Recordset rs;
        ObjDatos().AbrirRecordset(rs, ConsultaListaInterfaces, Ado::CursorDinamico, Ado::BloqueoOptimista,
                                  Ado::ComandoSinEspecificar);
        if (rs.BOF()) return SalidaConsola::Hecho;
        rs.MoverPrimero();
        // Each name is written as it is read: the list never sits in memory.
        while (!rs.FinDatos()) {
            EscribirResultado(QuitarEspacios(ObjUtiles().ValorNoNulo(rs.Valor(kColumnaNombre)).toString()));
            rs.MoverSiguiente();
        }
        return SalidaConsola::Hecho;
    } catch (const ErrorSistema& error) {
        ObjUtiles().MostrarError(error, kContexto);
        return SalidaConsola::BaseDatos;
    }
}
