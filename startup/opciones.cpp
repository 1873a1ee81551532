/*
 * Reads the program options from TA_CONFIGURACION. Cargar_Opciones asks Leer_Configuracion for
 * each key in turn and turns each answer into a global. Leer_Configuracion takes its query through
 * a fixed series of steps, each under ConReintento with the context "Cfg". The steps share the
 * recordset, so the order build, open, test, read, close matters. A step the operator abandons
 * makes the lookup return the empty string at once.
 */
#include "startup/opciones.h"

#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"
#include "framework/texto.h"
#include "framework/trampas.h"

#include <functional>

bool OpcMostrarStock = false;
QString OpcTituloClientes;
QString OpcTituloProveedores;
QString ArchivoTareas;
bool OpcExigeClaveLikeArticulos = false;
bool OpcUsaConsultaLike = false;
QString OpcCantidadDecimales;
bool OpcUsaMultilesMonedas = false;
bool OpcModuloOrdenDeTrabajo = false;

namespace {

const QString kContextoConfiguracion = QStringLiteral("Cfg");
const QString kConsultaConfiguracion = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ?");
const QString kArchivoTareas = QStringLiteral("QLDOCTareas.qlx");

bool EsSi(const QString& texto) {
    return texto.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

bool EsNo(const QString& texto) {
    return texto.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

// Runs one step of the lookup under the operator's retry/ignore/abort; false
// when the operator abandoned the lookup.
bool Paso(const std::function<void()>& sentencia) {
    // Only Desenlace::Anulado stops the lookup; every other outcome of ConReintento lets the next
    // step run.
    return ConReintento(kContextoConfiguracion, sentencia) != Desenlace::Anulado;
}

}  // namespace

QString Leer_Configuracion(const QString& clave) {
    QString resultado;
    QString consulta;
    QString claveBuscada;
    Recordset registros;  // released when the lookup ends, however it ends
    // A test for rows that fails and is ignored goes on with reading the value.
    bool sinFilas = false;

    // The key travels as a bound value, so a quote in it is part of the key.
    if (!Paso([&] {
            consulta = kConsultaConfiguracion;
            claveBuscada = QuitarEspacios(clave);
        }))
        return {};
    if (!Paso([&] {
            ObjDatos().AbrirRecordset(registros, consulta, Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura,
                                      Ado::ComandoSinEspecificar, {claveBuscada});
        }))
        return {};
    // Right after opening, BOF is true only when no row matched the key.
    if (!Paso([&] { sinFilas = registros.BOF(); })) return {};
    if (!sinFilas) {
        if (!Paso([&] { resultado = ObjUtiles().ValorNoNulo(registros.Valor(QStringLiteral("Valor"))).toString(); }))
            return {};
    } else {
        if (!Paso([&] { resultado = QStringLiteral(" "); })) return {};
    }
    // Closing is a step of its own, so an error while closing also goes through the operator's
    // choice.
    if (!Paso([&] { ObjDatos().CerrarRecordset(registros); })) return {};
    return resultado;
}

void Cargar_Opciones(const QString& carpetaAplicacion) {
    OpcMostrarStock =
        EsSi(ObjUtiles().ValorNoNulo(Leer_Configuracion(QStringLiteral("MostrarStockenConsultas"))).toString());
    OpcTituloClientes = QuitarEspacios(Leer_Configuracion(QStringLiteral("TituloClientes")));
    OpcTituloProveedores = QuitarEspacios(Leer_Configuracion(QStringLiteral("TituloProveedores")));
    // No lookup here: a folder "app/" gives "app/QLDOCTareas.qlx".
    ArchivoTareas = carpetaAplicacion + kArchivoTareas;
    // EsSi compares the untrimmed text, so "SI " with a trailing blank reads as false.
    OpcExigeClaveLikeArticulos = EsSi(Leer_Configuracion(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS")));
    OpcUsaConsultaLike = EsSi(Leer_Configuracion(QStringLiteral("UsaConsultaLike")));
    // Kept as text: a missing key leaves one blank here and an abandoned lookup the empty string.
    OpcCantidadDecimales = Leer_Configuracion(QStringLiteral("CantidadDecimales"));
    OpcUsaMultilesMonedas = EsSi(Leer_Configuracion(QStringLiteral("UsaMultilesMonedas")));
    // Only a value reading NO, in any letter case, turns the module off; a missing key or an
    // abandoned lookup leaves it on.
    OpcModuloOrdenDeTrabajo = !EsNo(QuitarEspacios(Leer_Configuracion(QStringLiteral("ModuloOrdenDeTrabajo"))));
}
