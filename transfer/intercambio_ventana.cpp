/*
 * Connects the copy window's export and import to the file system. Each runs inside ConReintento,
 * so a failed attempt is repeated from its start. Export writes through a QSaveFile that replaces
 * `ruta` only once committed. Import opens the file, builds a LectorIntercambio (which reads the
 * header at once), settles the name, and runs ImportarInterface. A file that is not valid is told
 * as a message rather than raised, and a stored import refills the window.
 */
#include "transfer/intercambio_ventana.h"

#include "copy/mensajes_copia.h"
#include "copy/vista_copia.h"
#include "framework/error_sistema.h"
#include "framework/operador.h"
#include "framework/texto.h"
#include "framework/trampas.h"
#include "transfer/archivo_no_valido.h"
#include "transfer/exportar_interface.h"
#include "transfer/importar_interface.h"
#include "transfer/lector_intercambio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void Avisar(const QString& texto, int estilo) {
    operador().MsgBox(texto, estilo, TituloAviso);
}

// An access fault, thrown inside the attempt so it reaches the error display with retry.
ErrorSistema ErrorArchivo(const QString& texto) {
    return ErrorSistema(NumeroError::AccesoArchivo, texto);
}

}  // namespace

void Exportar_Interface(VistaCopia& ventana, const QString& ruta) {
    const QString nombre = QuitarEspacios(ventana.InterfaceSeleccionada());
    if (nombre.isEmpty()) {
        Avisar(MensajeCopia::SinSeleccion, Estilo::Critico);
        return;
    }
    // `hecha` is set only after the commit, and `resultado` lives outside the attempt, so the
    // message after it reflects the last try.
    bool hecha = false;
    ResultadoExportacion resultado;
    ConReintento(MensajeIntercambio::ContextoExportar, [&] {
        // A fresh QSaveFile on each attempt, so a retried export starts from an empty temporary
        // file.
        QSaveFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly))
            throw ErrorArchivo(QStringLiteral("No se puede crear %1: %2").arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
        resultado = ExportarInterface(nombre, archivo);
        if (resultado.fin != ResultadoExportacion::Fin::Exportada) return;  // the temporary file goes
        if (!archivo.commit())
            throw ErrorArchivo(QStringLiteral("No se pudo escribir %1: %2").arg(QDir::toNativeSeparators(ruta), archivo.errorString()));
        hecha = true;
    });
    // An export that found no such interface is told with the same message as an empty selection.
    if (resultado.fin == ResultadoExportacion::Fin::NoExiste)
        Avisar(MensajeCopia::SinSeleccion, Estilo::Critico);
    else if (hecha)
        Avisar(MensajeIntercambio::Exportada.arg(nombre, QDir::toNativeSeparators(ruta)), Estilo::Informacion);
}

void Importar_Interface(VistaCopia& ventana, const QString& ruta) {
    const QString mostrada = QDir::toNativeSeparators(ruta);
    bool copiada = false;
    ConReintento(MensajeIntercambio::ContextoImportar, [&] {
        QFile archivo(ruta);
        // A folder is not opened; it is refused just below as an invalid file instead of as an
        // access fault offered for retry.
        if (!QFileInfo(ruta).isDir() && !archivo.open(QIODevice::ReadOnly))
            throw ErrorArchivo(QStringLiteral("No se puede leer %1: %2").arg(mostrada, archivo.errorString()));
        // ArchivoNoValido is caught inside the attempt and told once, so it never reaches
        // ConReintento's retry.
        try {
            if (QFileInfo(ruta).isDir()) throw ArchivoNoValido(QStringLiteral("es una carpeta, no un archivo"));
            // The constructor reads and checks the header, so a file that is not an interface file
            // fails here, before a name is settled.
            LectorIntercambio lector(archivo);
            const QString nuevo = NombreImportado(lector, ventana.NuevoNombre());
            if (nuevo.isEmpty()) {
                Avisar(MensajeCopia::SinSeleccion, Estilo::Critico);
                return;
            }
            // Only a finished copy refills the list; any other end leaves the window as it is.
            copiada = ImportarInterface(lector, nuevo, SiExisteNombre::Preguntar).fin == ResultadoCopia::Fin::Copiada;
        } catch (const ArchivoNoValido& fallo) {
            Avisar(MensajeIntercambio::NoValido.arg(mostrada, fallo.Texto()), Estilo::Critico);
        }
    });
    // The refill has its own retry context, after the import's transaction has ended.
    if (copiada) ConReintento(MensajeIntercambio::ContextoImportar, [&] { ventana.Inicializa(); });
}
