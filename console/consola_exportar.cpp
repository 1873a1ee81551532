/*
 * Carries out --export: it picks standard output or a QSaveFile for --output, lets
 * ExportarInterface write into that device, and then reports. To a file, a refused export cancels
 * the save and a finished one is committed. Only then are the rows per table listed on standard
 * output. Errors from the export, the flush or the commit are shown through the operator with the
 * database code.
 */
#include "console/consola_exportar.h"

#include "console/consola_argumentos.h"
#include "console/consola_codigos.h"
#include "console/consola_salida.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/obj_utiles.h"
#include "transfer/exportar_interface.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString kContexto = QStringLiteral("--export");

int Rechazar(const QString& motivo) {
    EscribirAviso(QStringLiteral("utlinterf: no se exporta: %1").arg(motivo));
    return SalidaConsola::Rechazada;
}

// conFilas is false when the exported text itself went to standard output, so that the row counts
// are not mixed into it.
int Informar(const ResultadoExportacion& resultado, bool conFilas) {
    switch (resultado.fin) {
    case ResultadoExportacion::Fin::SinNombre:
        return Rechazar(QStringLiteral("falta el nombre de la interface (--export)."));
    case ResultadoExportacion::Fin::NoExiste:
        return Rechazar(QStringLiteral("no existe la interface «%1».").arg(resultado.nombre));
    case ResultadoExportacion::Fin::Exportada:
        break;
    }
    if (conFilas)
        for (std::size_t i = 0; i < TablasInterface().size(); ++i)
            EscribirResultado(QStringLiteral("%1\t%2").arg(TablasInterface()[i].tabla).arg(resultado.filas[i]));
    return SalidaConsola::Hecho;
}

}  // namespace

int ExportarDesdeConsola(const OrdenConsola& orden) {
    try {
        if (orden.salida.isEmpty() || orden.salida == QLatin1String("-")) {
            // The QFile is opened on the existing stdout handle rather than on a path.
            QFile salida;
            if (!salida.open(stdout, QIODevice::WriteOnly))
                return Rechazar(QStringLiteral("no se puede escribir en la salida estándar."));
            const ResultadoExportacion resultado = ExportarInterface(orden.exportar, salida);
            // The flush happens even for a refused export, so that buffered output is written out
            // before the reason goes to standard error.
            if (!salida.flush())
                throw ErrorSistema(NumeroError::AccesoArchivo,
                                   QStringLiteral("No se pudo escribir en la salida estándar: %1").arg(salida.errorString()));
            return Informar(resultado, false);
        }
        QSaveFile archivo(orden.salida);
        if (!archivo.open(QIODevice::WriteOnly))
            return Rechazar(QStringLiteral("no se puede crear «%1»: %2").arg(orden.salida, archivo.errorString()));
        const ResultadoExportacion resultado = ExportarInterface(orden.exportar, archivo);
        // cancelWriting drops the temporary file, so a refused name leaves no file and leaves an
        // existing FILE untouched.
        if (resultado.fin != ResultadoExportacion::Fin::Exportada) {
            archivo.cancelWriting();
            return Informar(resultado, false);
        }
        // commit gives the temporary file FILE's name; a failure here is handled as an error with
        // the database code, not as a refusal.
        if (!archivo.commit())
            throw ErrorSistema(NumeroError::AccesoArchivo,
                               QStringLiteral("No se pudo escribir «%1»: %2").arg(orden.salida, archivo.errorString()));
        return Informar(resultado, true);
    } catch (const ErrorSistema& error) {
        // An unfinished file is removed with its temporary name.
        ObjUtiles().MostrarError(error, kContexto);
        return SalidaConsola::BaseDatos;
    }
}
