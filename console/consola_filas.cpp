/*
 * Counts an interface's rows with one query per table, in TablasInterface order, and prints such
 * counts one table per line.
 */
#include "console/consola_filas.h"

#include "console/consola_salida.h"
#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"

FilasPorTabla ContarFilas(const QString& nombre) {
    FilasPorTabla filas{};
    for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
        Recordset rs;
        ObjDatos().AbrirRecordset(rs, TablasInterface()[i].Conteo(), Ado::CursorSoloAdelante,
                                  Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {nombre});
        // A query that returns no row counts as 0.
        filas[i] = rs.FinDatos() ? 0 : rs.Valor(0).toLongLong();
    }
    return filas;
}

void EscribirFilas(const FilasPorTabla& filas) {
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        EscribirResultado(QStringLiteral("%1\t%2").arg(TablasInterface()[i].tabla).arg(filas[i]));
}
