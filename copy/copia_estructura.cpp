/*
 * Trims and checks the two names of a structure copy, then passes the source's rows, read through
 * FuenteConsulta, to EscribirInterface, which does the rest. Each step runs under PasosCopia, so a
 * failure reaches the operator. An abandon during the checks ends in Anulada, the result's
 * default.
 */
#include "copy/copia_estructura.h"

#include "copy/escritura_interface.h"
#include "copy/fuente_consulta.h"
#include "copy/mensajes_copia.h"
#include "copy/pasos_copia.h"
#include "framework/operador.h"
#include "framework/texto.h"

ResultadoCopia CopiarEstructura(const QString& origenLeido, const QString& nuevoLeido, SiExisteNombre siExiste) {
    ResultadoCopia resultado;
    PasosCopia pasos;
    QString nuevo, origen;
    try {
        pasos.Paso([&] { nuevo = QuitarEspacios(nuevoLeido); });
        pasos.Paso([&] { origen = QuitarEspacios(origenLeido); });

        if (origen.isEmpty()) {
            pasos.Paso([] { operador().MsgBox(MensajeCopia::SinSeleccion, Estilo::Critico, TituloAviso); });
            resultado.fin = ResultadoCopia::Fin::SinSeleccion;
            return resultado;
        }
        // The source is checked first, so an empty source is reported as SinSeleccion even when
        // the new name is empty too.
        if (origen.compare(nuevo, Qt::CaseInsensitive) == 0) {
            pasos.Paso([] { operador().MsgBox(MensajeCopia::MismoNombre, Estilo::Critico, TituloAviso); });
            resultado.fin = ResultadoCopia::Fin::MismoNombre;
            return resultado;
        }
    } catch (const CopiaAnulada&) {
        // resultado.fin still holds its default, Anulada.
        return resultado;
    }

    // The rows of the source interface, read from the database, written
    // under the new name by the same writer as an imported file's.
    FuenteConsulta fuente(origen);
    return EscribirInterface(nuevo, fuente, siExiste, pasos);
}
