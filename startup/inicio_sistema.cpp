/*
 * Runs the start-up as a chain of PasoInicio steps that share the locals declared below. In order
 * it sets the application folder, a working copy of the command line, the settings section and the
 * toolbar style. It then opens the data connection when none is open, starts the framework and
 * sets the catalogue path, writes the catalogue when it is missing, and loads the options. An
 * ErrorSistema that escapes a step ends the chain at the catch, where the operator reads its text
 * with the password masked.
 */
#include "startup/inicio_sistema.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_arranque.h"
#include "framework/obj_consultas.h"
#include "framework/obj_datos.h"
#include "framework/obj_ini.h"
#include "framework/obj_sistema.h"
#include "framework/obj_utiles.h"
#include "framework/operador.h"
#include "framework/proceso.h"
#include "framework/trampas.h"
#include "startup/definir_consultas.h"
#include "startup/globales.h"
#include "startup/linea_comandos.h"
#include "startup/opciones.h"

#include <QRegularExpression>

namespace {

// What the operator may read of a connection failure: the driver's reason,
// with the password taken out should a driver ever echo it.
QString SinClave(QString texto, const QString& clave) {
    // An empty password is skipped: it has nothing to mask.
    if (!clave.isEmpty()) texto.replace(clave, QStringLiteral("********"));
    return texto;
}

[[noreturn]] void TerminarSinConexion(const QString& clave) {
    operador().MsgBox(QStringLiteral("No se pudo abrir la conexión con la base de datos «%1».\n%2")
                          .arg(ObjDatos().BaseDatos(), SinClave(ObjDatos().MotivoDesconexion(), clave)),
                      Estilo::Critico, TituloAviso);
    operador().TerminarPrograma(1);
    // std::abort keeps the [[noreturn]] promise even if TerminarPrograma comes back.
    std::abort();
}

void AvisarInicioDetenido(const ErrorSistema& error, const QString& clave) {
    operador().MsgBox(QStringLiteral("El inicio del programa se detuvo antes de completarse.\n%1")
                          .arg(SinClave(error.TextoCompleto(), clave)),
                      Estilo::Critico, TituloAviso);
}

}  // namespace

double NumeroAlInicio(const QString& texto) {
    QString limpio = texto;
    // Blanks, tabs and line breaks go first, so " 1 2.5x" reads as "12.5x", whose leading number
    // is 12.5.
    limpio.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch hallado = numero.match(limpio);
    if (!hallado.hasMatch()) return 0.0;
    QString leido = hallado.captured(0);
    leido.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double valor = leido.toDouble(&ok);
    return ok ? valor : 0.0;
}

void Inicio_Sistema() {
    QString carpetaAplicacion;
    QString textoComando;
    QString copiaTrabajo;
    ValoresConexion valores;
    try {
        PasoInicio([&] { carpetaAplicacion = ObjUtiles().NormalizarRuta(Proceso().CarpetaPrograma()); });
        PasoInicio([&] { textoComando = Proceso().TextoComando(); });
        // LeerLineaComandos reads this copy, not textoComando.
        PasoInicio([&] { copiaTrabajo = textoComando; });
        PasoInicio([&] {
            // Both parts are upper-cased and joined by a bar: "ab" and "cd" give "AB|CD".
            SeccionIni = ObjSistema().SeccionParte1().toUpper() + QLatin1Char('|') +
                         ObjSistema().SeccionParte2().toUpper();
        });
        PasoInicio([&] {
            BarrasPlanas = NumeroAlInicio(ObjIni().LeerIni(QStringLiteral("CN000pr.INI"), SeccionIni,
                                                           QStringLiteral("FlatToolbars"), QStringLiteral("1")));
        });

        // An error while a test is evaluated counts as the test holding.
        bool sinConexion = true;
        PasoInicio([&] { sinConexion = !ObjDatos().Conectado(); });
        if (sinConexion) {
            // Called outside PasoInicio, so an ErrorSistema that escapes it goes straight to the
            // catch below.
            valores = LeerLineaComandos(copiaTrabajo);
            PasoInicio([&] { ObjDatos().Usuario(valores.usuario); });
            PasoInicio([&] { ObjDatos().BaseDatos(valores.baseDatos); });
            PasoInicio([&] { ObjDatos().Clave(valores.clave); });
            PasoInicio([&] { ObjDatos().Servidor(valores.servidor); });
            PasoInicio([&] { ObjDatos().Conectar(false, 3); });
            bool sigueSinConexion = true;
            PasoInicio([&] { sigueSinConexion = !ObjDatos().Conectado(); });
            // Also taken when the connection test itself fails, since sigueSinConexion starts
            // true.
            if (sigueSinConexion) TerminarSinConexion(valores.clave);
            PasoInicio([&] { ObjDatos().TiempoComando(360); });
        }

        PasoInicio([&] { ObjArranque().Arrancar(carpetaAplicacion); });
        PasoInicio([&] { ObjConsultas().EnlaceDatos(ObjDatos().EnlaceConsultas()); });
        PasoInicio([&] { ObjConsultas().Indicador(true); });
        PasoInicio([&] {
            ObjConsultas().ArchivoConsultas(ObjUtiles().NormalizarRuta(Proceso().CarpetaPrograma()) +
                                            QStringLiteral("consultas.qlx"));
        });
        // Starts true, so an existence test that fails without ending the chain still leads to
        // writing the catalogue.
        bool faltaCatalogo = true;
        PasoInicio([&] { faltaCatalogo = !Proceso().ExisteArchivo(ObjConsultas().ArchivoConsultas()); });
        // Definir_Consultas places its records after any complete ones already in the file, so
        // running it on an existing catalogue would add a second set.
        if (faltaCatalogo) PasoInicio([&] { Definir_Consultas(); });
        PasoInicio([&] { Cargar_Opciones(carpetaAplicacion); });
    } catch (const ErrorSistema& error) {
        // valores.clave is still empty when the command line was never read, and SinClave then
        // masks nothing.
        AvisarInicioDetenido(error, valores.clave);
    }
}
