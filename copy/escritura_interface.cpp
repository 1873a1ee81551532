#include "copy/escritura_interface.h"

#include "copy/copia_fila.h"
#include "copy/escritura_lotes.h"
#include "copy/filas_origen.h"
#include "copy/mensajes_copia.h"
#include "copy/pasos_copia.h"
#include "copy/tablas_interface.h"
#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/obj_progreso.h"
#include "framework/obj_utiles.h"
#include "framework/operador.h"
#include "framework/recordset.h"
#include "framework/transaccion.h"

#include <memory>
#include <optional>

namespace {

void EscribirTabla(std::size_t indice, FilasOrigen& origen, Recordset& destino, EscrituraLotes& escritura,
                   const QString& nuevo, PasosCopia& pasos) {
    const TablaInterface& tabla = TablasInterface()[indice];
    CopiaFila copiaFila(tabla, nuevo);

    // A failed test that the operator ignores counts as passed.
    bool hayFilas = true;
    pasos.Paso([&] { hayFilas = !origen.BOF(); });
    if (!hayFilas) return;

    for (;;) {
        bool alFinal = false;
        pasos.Paso([&] { alFinal = origen.FinDatos(); });
        if (alFinal) break;
        if (!tabla.esCabecera) {
            QString texto;
            pasos.Paso([&] { texto = ObjUtiles().TextoAvance(); });
            pasos.Paso([&] { ObjProgreso().Avanzar(0, texto); });
        }
        if (InsercionDirecta* directa = copiaFila.Directa(origen, destino, pasos)) {
            escritura.GuardarDirecta(*directa);
        } else {
            Recordset::FilaNueva fila = copiaFila.Copiar(origen, destino, pasos);
            if (!fila.columnas.isEmpty())
                pasos.Paso([&] { escritura.Guardar(std::move(fila), origen.Linea()); });
        }
        if (tabla.esCabecera) break;  // only the first header row is written
        pasos.Paso([&] { origen.MoverSiguiente(); });
    }
    escritura.Vaciar();
}

// The existence check and the policy. Returns false when the name exists
// and is not to be replaced.
bool ConfirmarReemplazo(const QString& nuevo, SiExisteNombre siExiste, PasosCopia& pasos, ResultadoCopia& resultado) {
    // A failed test that the operator ignores counts as passed.
    bool existe = true;
    pasos.Paso([&] {
        existe = ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), nuevo, QStringLiteral("nombre"),
                                           Ado::TipoTexto, QString());
    });
    if (!existe) return true;
    int respuesta = siExiste == SiExisteNombre::Reemplazar ? Respuesta::Si : Respuesta::No;
    if (siExiste == SiExisteNombre::Preguntar)
        pasos.Paso([&] { respuesta = operador().MsgBox(MensajeCopia::YaExiste, Estilo::Pregunta, TituloAviso); });
    if (respuesta != Respuesta::Si) {
        resultado.fin = ResultadoCopia::Fin::ReemplazoRechazado;
        return false;
    }
    resultado.reemplazo = true;
    return true;
}

}  // namespace

ResultadoCopia EscribirInterface(const QString& nuevo, FuenteInterface& fuente, SiExisteNombre siExiste, PasosCopia& pasos) {
    ResultadoCopia resultado;
    try {
        if (!ConfirmarReemplazo(nuevo, siExiste, pasos, resultado)) return resultado;

        // Without the connection and the transaction every row would be
        // stored at once, out of reach of an abort: these steps offer retry
        // and abort only, as does the commit.
        Conexion* conexion = nullptr;
        pasos.PasoSinOmitir([&] { conexion = &ObjDatos().ConexionAbierta(); });

        std::optional<Transaccion> transaccion;
        pasos.PasoSinOmitir([&] { transaccion.emplace(*conexion); });

        // Another writer of the same name may have committed since the
        // check: once the name is held, look again (and ask, if it is new).
        if (!resultado.reemplazo) {
            pasos.Paso([&] { conexion->ReservarNombre(nuevo); });
            if (!ConfirmarReemplazo(nuevo, siExiste, pasos, resultado)) return resultado;
        }

        // The replaced interface goes inside the transaction, so an
        // abandoned write leaves it as it was.
        if (resultado.reemplazo)
            for (const TablaInterface& tabla : TablasInterface())
                pasos.PasoEnTransaccion(*conexion, [&] { ObjDatos().EjecutarSQL(tabla.Borrado(), {nuevo}); });

        fuente.Abrir(pasos);
        std::array<Recordset, 5> destino;
        std::array<std::unique_ptr<EscrituraLotes>, 5> escritura;
        for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
            pasos.Paso([&] {
                ObjDatos().AbrirRecordset(destino[i], TablasInterface()[i].tabla, Ado::CursorDinamico,
                                          Ado::BloqueoOptimista, Ado::ComandoSinEspecificar);
            });
            escritura[i] = std::make_unique<EscrituraLotes>(destino[i], *conexion, pasos);
        }

        pasos.Paso([] { ObjProgreso().Iniciar(MensajeCopia::TituloProgreso, 0); });
        for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
            FilasOrigen* origen = fuente.Filas(i);
            if (origen != nullptr && destino[i].Abierto())
                EscribirTabla(i, *origen, destino[i], *escritura[i], nuevo, pasos);
            resultado.copiadas[i] = escritura[i]->Guardadas();
        }
        fuente.Terminar();

        // A commit that fails cannot be ignored: nothing would be stored
        // while the operator is told the copy succeeded. It can be retried
        // while the transaction stays open; a lost one ends the copy.
        pasos.PasoSinOmitir([&] { transaccion->Confirmar(); });
        resultado.fin = ResultadoCopia::Fin::Copiada;
        pasos.Paso([] { ObjProgreso().Finalizar(); });
        pasos.Paso([] { operador().MsgBox(MensajeCopia::Exito, Estilo::Informacion, TituloAviso); });
    } catch (const CopiaAnulada&) {
        // The transaction guard has rolled back whatever was written.
    }
    return resultado;
}
