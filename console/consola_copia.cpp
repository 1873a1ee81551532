/*
 * Carries out --copy from the command line: it trims and checks the two names, counts the source's
 * rows per table so a source with none is refused, and then either simulates or runs the structure
 * copy. Refusals go to standard error and end in the refused code. A dry run makes the copy's own
 * refusals (same name, existing name without --replace) before it writes the plan. An ErrorSistema
 * raised while counting or checking is shown through the operator and ends in the database code.
 */
#include "console/consola_copia.h"

#include "console/consola_argumentos.h"
#include "console/consola_codigos.h"
#include "console/consola_filas.h"
#include "console/consola_salida.h"
#include "copy/copia_estructura.h"
#include "copy/mensajes_copia.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"
#include "framework/texto.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

const QString kContexto = QStringLiteral("--copy");

int Rechazar(const QString& motivo) {
    EscribirAviso(QStringLiteral("utlinterf: no se copia: %1 No se cambió nada.").arg(motivo));
    return SalidaConsola::Rechazada;
}

QString YaExisteSinReemplazo(const QString& nuevo) {
    return QStringLiteral("la interface «%1» ya existe; para reemplazarla indique --replace.").arg(nuevo);
}

// What the copy would do, and nothing done.
void EscribirPlan(const QString& origen, const QString& nuevo, bool reemplaza, FilasPorTabla copiadas) {
    // reemplaza is whether NEW exists; when it does, NEW's current rows are counted and listed
    // first, as those that would be deleted.
    if (reemplaza) {
        EscribirResultado(QStringLiteral("Se borrarían las filas de «%1»:").arg(nuevo));
        EscribirFilas(ContarFilas(nuevo));
    }
    copiadas[0] = std::min(copiadas[0], 1LL);  // only the first header row is copied
    EscribirResultado(QStringLiteral("Se copiarían las filas de «%1» como «%2»:").arg(origen, nuevo));
    EscribirFilas(copiadas);
    EscribirAviso(QStringLiteral("utlinterf: simulación (--dry-run): no se escribió nada."));
}

// Turns each end of the structure copy into an exit code; a committed copy lists the rows it wrote
// per table.
int Copiar(const QString& origen, const QString& nuevo, bool reemplazar) {
    const ResultadoCopia resultado =
        CopiarEstructura(origen, nuevo, reemplazar ? SiExisteNombre::Reemplazar : SiExisteNombre::Rechazar);
    switch (resultado.fin) {
    case ResultadoCopia::Fin::Copiada:
        EscribirFilas(resultado.copiadas);
        return SalidaConsola::Hecho;
    case ResultadoCopia::Fin::Anulada:
        EscribirAviso(QStringLiteral("utlinterf: la copia se abandonó tras un error: no se guardó nada."));
        return SalidaConsola::BaseDatos;
    case ResultadoCopia::Fin::ReemplazoRechazado:
        return Rechazar(YaExisteSinReemplazo(nuevo));
    // These two ends were already told to the operator by the copy, so nothing more is written
    // here.
    case ResultadoCopia::Fin::SinSeleccion:
    case ResultadoCopia::Fin::MismoNombre:
        break;
    }
    return SalidaConsola::Rechazada;  // the copy told its own reason
}

// A dry run ends where the copy would: on the same name, and on an existing
// name without --replace. Otherwise it writes the plan.
int Simular(const QString& origen, const QString& nuevo, bool reemplazar, const FilasPorTabla& filasOrigen) {
    // Both names were trimmed by CopiarDesdeConsola, and case is ignored here, as in the copy's
    // own check.
    if (origen.compare(nuevo, Qt::CaseInsensitive) == 0) return Rechazar(MensajeCopia::MismoNombre + QLatin1Char('.'));
    // Existence is looked up in V_ta_interfaces by its nombre column; a name found there without
    // --replace is refused just as the copy would refuse it.
    const bool existeNuevo = ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), nuevo,
                                                       QStringLiteral("nombre"), Ado::TipoTexto, QString());
    if (existeNuevo && !reemplazar) return Rechazar(YaExisteSinReemplazo(nuevo));
    EscribirPlan(origen, nuevo, existeNuevo, filasOrigen);
    return SalidaConsola::Hecho;
}

}  // namespace

int CopiarDesdeConsola(const OrdenConsola& orden) {
    // The command line's own input checks, as the window's input check comes
    // before the copy; the copy makes its own checks on the names.
    const QString origen = QuitarEspacios(orden.origen);
    const QString nuevo = QuitarEspacios(orden.nuevo);
    // A name made only of blanks counts as missing. The source is checked first, so when both
    // names are blank only --copy is reported.
    if (origen.isEmpty()) return Rechazar(QStringLiteral("falta el nombre de la interface de origen (--copy)."));
    if (nuevo.isEmpty()) return Rechazar(QStringLiteral("falta el nuevo nombre (--to)."));

    try {
        // A zero sum means no table holds a row of that name, as with counts {0,0,0,0,0}; a source
        // holding only child rows, such as {0,3,0,0,0}, passes.
        const FilasPorTabla filasOrigen = ContarFilas(origen);
        if (std::accumulate(filasOrigen.begin(), filasOrigen.end(), 0LL) == 0)
            return Rechazar(QStringLiteral("no existe la interface «%1».").arg(origen));
        // The dry run reuses these counts as the rows it would copy.
        if (orden.simular) return Simular(origen, nuevo, orden.reemplazar, filasOrigen);
    } catch (const ErrorSistema& error) {
        ObjUtiles().MostrarError(error, kContexto);
        return SalidaConsola::BaseDatos;
    }
    // The real copy runs outside the try block, so an ErrorSistema thrown from it is not caught
    // here.
    return Copiar(origen, nuevo, orden.reemplazar);
}
