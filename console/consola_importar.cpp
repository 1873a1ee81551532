/*
 * Carries out --import: it opens the file or standard input, takes the target name from --as or
 * from the file, refuses an existing name without --replace, and then simulates or imports.
 * Refusals go to standard error with exit 1. An ArchivoNoValido raised while reading the file is
 * also a refusal, while an ErrorSistema is shown through the operator with the database code.
 */
#include "console/consola_importar.h"

#include "console/consola_argumentos.h"
#include "console/consola_codigos.h"
#include "console/consola_filas.h"
#include "console/consola_salida.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"
#include "transfer/archivo_no_valido.h"
#include "transfer/importar_interface.h"
#include "transfer/lector_intercambio.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdio>

namespace {

const QString kContexto = QStringLiteral("--import");

int Rechazar(const QString& motivo) {
    EscribirAviso(QStringLiteral("utlinterf: no se importa: %1 No se cambió nada.").arg(motivo));
    return SalidaConsola::Rechazada;
}

bool Existe(const QString& nombre) {
    return ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), nombre, QStringLiteral("nombre"),
                                     Ado::TipoTexto, QString());
}

// Reached only after the refusal check, so reemplaza can be true only when --replace was given.
int Simular(LectorIntercambio& lector, const QString& nuevo, bool reemplaza) {
    const FilasPorTabla filas = SimularImportacion(lector);
    if (reemplaza) {
        EscribirResultado(QStringLiteral("Se borrarían las filas de «%1»:").arg(nuevo));
        EscribirFilas(ContarFilas(nuevo));
    }
    EscribirResultado(QStringLiteral("Se escribirían las filas del archivo como «%1»:").arg(nuevo));
    EscribirFilas(filas);
    EscribirAviso(QStringLiteral("utlinterf: simulación (--dry-run): no se escribió nada."));
    return SalidaConsola::Hecho;
}

int Importar(QIODevice& entrada, const OrdenConsola& orden) {
    LectorIntercambio lector(entrada);
    // NombreImportado is given --as, which is empty when absent; an empty result means neither
    // source supplied a name.
    const QString nuevo = NombreImportado(lector, orden.como);
    if (nuevo.isEmpty()) return Rechazar(QStringLiteral("falta el nuevo nombre: ni --as ni el archivo lo dicen."));
    const bool existe = Existe(nuevo);
    // The same reason serves both the early check and a ReemplazoRechazado from the import itself.
    const QString yaExiste = QStringLiteral("la interface «%1» ya existe; para reemplazarla indique --replace.").arg(nuevo);
    if (existe && !orden.reemplazar) return Rechazar(yaExiste);
    // existe is passed as reemplaza, because an existing name that reaches this line must have
    // --replace.
    if (orden.simular) return Simular(lector, nuevo, existe);

    const ResultadoCopia resultado =
        ImportarInterface(lector, nuevo, orden.reemplazar ? SiExisteNombre::Reemplazar : SiExisteNombre::Rechazar);
    switch (resultado.fin) {
    case ResultadoCopia::Fin::Copiada:
        EscribirFilas(resultado.copiadas);
        return SalidaConsola::Hecho;
    case ResultadoCopia::Fin::ReemplazoRechazado:
        return Rechazar(yaExiste);  // created by someone else since the check
    // Every other end is reported as abandoned after an error, with the database code.
    case ResultadoCopia::Fin::Anulada:
    case ResultadoCopia::Fin::SinSeleccion:
    case ResultadoCopia::Fin::MismoNombre:
        break;
    }
    EscribirAviso(QStringLiteral("utlinterf: la importación se abandonó tras un error: no se guardó nada."));
    return SalidaConsola::BaseDatos;
}

}  // namespace

int ImportarDesdeConsola(const OrdenConsola& orden) {
    // Only "-" selects standard input; any other value, empty included, is taken as a path.
    const bool deEntrada = orden.importar == QLatin1String("-");
    // A folder is refused by its path before any open is tried.
    if (!deEntrada && QFileInfo(orden.importar).isDir())
        return Rechazar(QStringLiteral("«%1» es una carpeta, no un archivo.").arg(orden.importar));
    // For standard input the QFile has no name, and open(stdin) attaches it to the existing
    // handle.
    QFile entrada(deEntrada ? QString() : orden.importar);
    const bool abierto = deEntrada ? entrada.open(stdin, QIODevice::ReadOnly) : entrada.open(QIODevice::ReadOnly);
    if (!abierto) return Rechazar(QStringLiteral("no se puede leer «%1»: %2.").arg(orden.importar, entrada.errorString()));
    try {
        return Importar(entrada, orden);
    } catch (const ArchivoNoValido& fallo) {
        // A file that is not a complete interface file is a refusal with exit 1, named by its path
        // or as standard input.
        return Rechazar(QStringLiteral("«%1» no es un archivo de interface completo: %2.")
                            .arg(deEntrada ? QStringLiteral("entrada estándar") : orden.importar, fallo.Texto()));
    } catch (const ErrorSistema& error) {
        ObjUtiles().MostrarError(error, kContexto);
        return SalidaConsola::BaseDatos;
    }
}
