#include "console/consola_lista.h"

#include "console/consola_codigos.h"
#include "console/consola_salida.h"
#include "copy/lista_interfaces.h"
#include "framework/error_sistema.h"
#include "framework/obj_utiles.h"

namespace {
const QString kContexto = QStringLiteral("--list");
}  // namespace

int ListarInterfaces() {
    try {
        // Each name is written as it is read: the list never sits in memory.
        LeerNombresInterfaces([](const QString& nombre) { EscribirResultado(nombre); });
        return SalidaConsola::Hecho;
    } catch (const ErrorSistema& error) {
        ObjUtiles().MostrarError(error, kContexto);
        return SalidaConsola::BaseDatos;
    }
}
