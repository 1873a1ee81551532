/*
 * Turns an interface file into a stored interface, or counts what it would store.
 * ColumnasDelDestino reads the target's columns for every interface table and refuses a file
 * column the target lacks, before any row is read. ImportarInterface wraps the reader in a
 * LectorAdelantado and a FuenteArchivo and hands that source to EscribirInterface.
 * SimularImportacion reads every row on this thread and only counts them.
 */
#include "transfer/importar_interface.h"

#include "copy/pasos_copia.h"
#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"
#include "framework/obj_progreso.h"
#include "framework/texto.h"
#include "transfer/archivo_no_valido.h"
#include "transfer/columnas_destino.h"
#include "transfer/fuente_archivo.h"
#include "transfer/lector_adelantado.h"
#include "transfer/lector_intercambio.h"
#include "transfer/motor_conexion.h"

namespace {

// The target's columns of every table the file has rows for; a column of
// the file that the target table lacks refuses the import.
std::array<ColumnasDestino, 5> ColumnasDelDestino(const LectorIntercambio& lector) {
    std::array<ColumnasDestino, 5> destino;
    // Every interface table's columns are read, even for tables the file lacks, so FuenteArchivo
    // can add the target's missing columns as Nulls.
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        destino[i] = LeerColumnasDestino(TablasInterface()[i].tabla);
    for (const TablaIntercambio& tabla : lector.Cabecera().tablas) {
        // The search has no bound: the reader stores each header table under the interface's own
        // spelling of its name, so a match is always found.
        std::size_t indice = 0;
        while (TablasInterface()[indice].tabla != tabla.nombre) ++indice;
        for (const ColumnaIntercambio& columna : tabla.columnas)
            if (destino[indice].Indice(columna.nombre) < 0)
                throw ArchivoNoValido(
                    QStringLiteral("la tabla %1 de la base no tiene la columna «%2» del archivo").arg(tabla.nombre, columna.nombre));
    }
    return destino;
}

}  // namespace

QString NombreImportado(const LectorIntercambio& lector, const QString& como) {
    const QString dado = QuitarEspacios(como);
    return dado.isEmpty() ? QuitarEspacios(lector.Cabecera().interface) : dado;
}

ResultadoCopia ImportarInterface(LectorIntercambio& lector, const QString& nuevo, SiExisteNombre siExiste) {
    const std::array<ColumnasDestino, 5> destino = ColumnasDelDestino(lector);
    // Only a connection whose engine is named SQLite keeps dates as text.
    const bool fechasComoTexto = NombreMotor(ObjDatos().ConexionAbierta()) == QLatin1String("SQLite");
    // Declared in this order so `fuente`, which refers to `destino` and `adelantado`, is destroyed
    // before them.
    LectorAdelantado adelantado(lector);
    FuenteArchivo fuente(adelantado, destino, fechasComoTexto);
    PasosCopia pasos;
    try {
        return EscribirInterface(QuitarEspacios(nuevo), fuente, siExiste, pasos);
    } catch (const ArchivoNoValido&) {
        // The transaction is rolled back on the way out; the progress window
        // goes before the operator is told.
        ObjProgreso().Finalizar();
        // Rethrown so the caller tells the operator why the file was refused.
        throw;
    }
}

std::array<long long, 5> SimularImportacion(LectorIntercambio& lector) {
    // Called only for its check; the columns themselves are not needed here.
    ColumnasDelDestino(lector);
    std::array<long long, 5> filas{};
    while (lector.Siguiente()) ++filas[lector.TablaInterface()];
    return filas;
}
