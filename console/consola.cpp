/*
 * Runs one parsed command-line order. Help and version are answered at once, and a usage error is
 * reported with the Uso code. Anything else runs the start-up, checks the connection and
 * dispatches to the list, export, import or copy routine. A command-line operator stays installed
 * for the whole run, the connection is closed before that operator is uninstalled, and errors
 * thrown by the work are written to standard error.
 */
#include "console/consola.h"

#include "console/consola_argumentos.h"
#include "console/consola_ayuda.h"
#include "console/consola_codigos.h"
#include "console/consola_copia.h"
#include "console/consola_exportar.h"
#include "console/consola_importar.h"
#include "console/consola_lista.h"
#include "console/consola_operador.h"
#include "console/consola_salida.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "startup/inicio_sistema.h"

#include <cstdio>
#include <exception>

namespace {

int Ejecutar(const OrdenConsola& orden, const std::function<void()>& alIniciar) {
    Inicio_Sistema();
    // Runs before the connection check, so it runs even when the start-up did not connect.
    if (alIniciar) alIniciar();
    // The start-up ends the program when it cannot connect; a start-up that
    // stopped before connecting still leaves nothing to work on.
    if (!ObjDatos().Conectado()) {
        EscribirAviso(QStringLiteral("utlinterf: no hay conexión con la base de datos."));
        return SalidaConsola::BaseDatos;
    }
    switch (orden.comando) {
    case OrdenConsola::Comando::Listar: return ListarInterfaces();
    case OrdenConsola::Comando::Exportar: return ExportarDesdeConsola(orden);
    case OrdenConsola::Comando::Importar: return ImportarDesdeConsola(orden);
    // Copiar, and any comando not named above, ends here.
    default: return CopiarDesdeConsola(orden);
    }
}

// Closes the connection when the command ends, while the application object
// still exists: nothing of the database is left for the program's exit.
class ConexionCerradaAlFinal {
public:
    ConexionCerradaAlFinal() = default;
    ~ConexionCerradaAlFinal() { ObjDatos().Desconectar(); }
    ConexionCerradaAlFinal(const ConexionCerradaAlFinal&) = delete;
    ConexionCerradaAlFinal& operator=(const ConexionCerradaAlFinal&) = delete;
};

}  // namespace

int EjecutarConsola(const OrdenConsola& orden, const std::function<void()>& alIniciar) {
    if (orden.comando == OrdenConsola::Comando::Ayuda) {
        EscribirResultado(TextoAyuda());
        return SalidaConsola::Hecho;
    }
    if (orden.comando == OrdenConsola::Comando::Version) {
        EscribirResultado(TextoVersion());
        return SalidaConsola::Hecho;
    }
    if (!orden.Valida()) {
        EscribirAviso(QStringLiteral("utlinterf: %1.\n«utlinterf --help» muestra el uso.").arg(orden.errorUso));
        return SalidaConsola::Uso;
    }

    SilenciarAvisosDeQt();
    OperadorLineaComandos operador;
    const OperadorInstalado instalado(operador);
    // Declared after the operator, so it is destroyed first and the disconnect happens while that
    // operator is still installed.
    const ConexionCerradaAlFinal cierre;
    // A thrown error leaves this default in place, so the program exits with the database-error
    // code.
    int codigo = SalidaConsola::BaseDatos;
    try {
        codigo = Ejecutar(orden, alIniciar);
    } catch (const ErrorSistema& error) {
        EscribirAviso(QStringLiteral("utlinterf: ") + error.TextoCompleto());
    } catch (const std::exception& error) {
        EscribirAviso(QStringLiteral("utlinterf: ") + QString::fromUtf8(error.what()));
    }
    std::fflush(stdout);
    return codigo;
}
