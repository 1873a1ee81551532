#include "copy/copia_estructura.h"

#include "copy/copia_fila.h"
#include "copy/escritura_lotes.h"
#include "copy/filas_recordset.h"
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
#include "framework/texto.h"
#include "framework/transaccion.h"

#include <memory>
#include <optional>

namespace {

// The ten recordsets and the writers of one run; released on every way out.
struct Recordsets {
    std::array<Recordset, 5> origen;
    std::array<Recordset, 5> destino;
    std::array<std::unique_ptr<EscrituraLotes>, 5> escritura;
};

void CopiarTabla(std::size_t indice, Recordsets& rs, const QString& nuevo,
                 PasosCopia& pasos) {
    const TablaInterface& tabla = TablasInterface()[indice];
    Recordset& origen = rs.origen[indice];
    Recordset& destino = rs.destino[indice];
    EscrituraLotes& escritura = *rs.escritura[indice];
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
        Recordset::FilaNueva fila = copiaFila.Copiar(FilasRecordset(origen), destino, pasos);
        if (!fila.columnas.isEmpty()) pasos.Paso([&] { escritura.Guardar(std::move(fila)); });
        if (tabla.esCabecera) break;  // only the first header row is copied
        pasos.Paso([&] { origen.MoverSiguiente(); });
    }
    escritura.Vaciar();
}

// The existence check and the replace question. Returns false when the name
// exists and the operator does not want it replaced.
bool ConfirmarReemplazo(const QString& nuevo, PasosCopia& pasos, ResultadoCopia& resultado) {
    // A failed test that the operator ignores counts as passed.
    bool existe = true;
    pasos.Paso([&] {
        existe = ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), nuevo, QStringLiteral("nombre"),
                                           Ado::TipoTexto, QString());
    });
    if (!existe) return true;
    int respuesta = Respuesta::Si;
    pasos.Paso([&] { respuesta = operador().MsgBox(MensajeCopia::YaExiste, Estilo::Pregunta, TituloAviso); });
    if (respuesta != Respuesta::Si) {
        resultado.fin = ResultadoCopia::Fin::ReemplazoRechazado;
        return false;
    }
    resultado.reemplazo = true;
    return true;
}

}  // namespace

ResultadoCopia CopiarEstructura(const QString& origenLeido, const QString& nuevoLeido) {
    ResultadoCopia resultado;
    PasosCopia pasos;
    try {
        QString nuevo, origen;
        pasos.Paso([&] { nuevo = QuitarEspacios(nuevoLeido); });
        pasos.Paso([&] { origen = QuitarEspacios(origenLeido); });

        if (origen.isEmpty()) {
            pasos.Paso([] { operador().MsgBox(MensajeCopia::SinSeleccion, Estilo::Critico, TituloAviso); });
            resultado.fin = ResultadoCopia::Fin::SinSeleccion;
            return resultado;
        }
        if (origen.compare(nuevo, Qt::CaseInsensitive) == 0) {
            pasos.Paso([] { operador().MsgBox(MensajeCopia::MismoNombre, Estilo::Critico, TituloAviso); });
            resultado.fin = ResultadoCopia::Fin::MismoNombre;
            return resultado;
        }

        if (!ConfirmarReemplazo(nuevo, pasos, resultado)) return resultado;

        Conexion* conexion = nullptr;
        pasos.Paso([&] { conexion = &ObjDatos().ConexionAbierta(); });
        if (conexion == nullptr) throw CopiaAnulada{};

        std::optional<Transaccion> transaccion;
        pasos.Paso([&] { transaccion.emplace(*conexion); });

        // Another copy to the same name may have committed since the check:
        // once the name is held, look again (and ask, if it is new).
        if (!resultado.reemplazo) {
            pasos.Paso([&] { conexion->ReservarNombre(nuevo); });
            if (!ConfirmarReemplazo(nuevo, pasos, resultado)) return resultado;
        }

        // The replaced interface goes inside the copy's transaction, so an
        // abandoned copy leaves it as it was.
        if (resultado.reemplazo)
            for (const TablaInterface& tabla : TablasInterface())
                pasos.PasoEnTransaccion(*conexion, [&] { ObjDatos().EjecutarSQL(tabla.Borrado(), {nuevo}); });

        Recordsets rs;
        for (std::size_t i = 0; i < TablasInterface().size(); ++i)
            pasos.Paso([&] {
                ObjDatos().AbrirRecordset(rs.origen[i], TablasInterface()[i].Seleccion(), Ado::CursorSoloAdelante,
                                          Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {origen});
            });
        for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
            pasos.Paso([&] {
                ObjDatos().AbrirRecordset(rs.destino[i], TablasInterface()[i].tabla, Ado::CursorDinamico,
                                          Ado::BloqueoOptimista, Ado::ComandoSinEspecificar);
            });
            rs.escritura[i] = std::make_unique<EscrituraLotes>(rs.destino[i], *conexion, pasos);
        }

        pasos.Paso([] { ObjProgreso().Iniciar(MensajeCopia::TituloProgreso, 0); });
        for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
            if (rs.origen[i].Abierto() && rs.destino[i].Abierto()) CopiarTabla(i, rs, nuevo, pasos);
            resultado.copiadas[i] = rs.escritura[i]->Guardadas();
        }

        // A commit that fails cannot be ignored: nothing would be stored
        // while the operator is told the copy succeeded.
        pasos.Paso([&] {
            if (!transaccion)
                throw TransaccionPerdida(NumeroError::BaseDatos, QStringLiteral("No hay transacción abierta."));
            try {
                transaccion->Confirmar();
            } catch (const TransaccionPerdida&) {
                throw;
            } catch (const ErrorSistema& error) {
                throw TransaccionPerdida(error.Numero(), error.Descripcion(), error.Sentencia());
            }
        });
        resultado.fin = ResultadoCopia::Fin::Copiada;
        pasos.Paso([] { ObjProgreso().Finalizar(); });
        pasos.Paso([] { operador().MsgBox(MensajeCopia::Exito, Estilo::Informacion, TituloAviso); });
    } catch (const CopiaAnulada&) {
        // The transaction guard has rolled back whatever was written.
    }
    return resultado;
}
