/*
 * Reads a table's column names and types from an empty result on the open connection, and finds a
 * column by name regardless of case or surrounding blanks.
 */
#include "transfer/columnas_destino.h"

#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"

int ColumnasDestino::Indice(const QString& nombre) const {
    const QString limpio = nombre.trimmed();
    for (qsizetype i = 0; i < nombres.size(); ++i)
        if (nombres[i].trimmed().compare(limpio, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

ColumnasDestino LeerColumnasDestino(const QString& tabla) {
    // A query that returns no row still tells the columns and their types.
    Recordset rs;
    // The stored name is put into the statement text as it is, without quoting.
    const QString nombre = ObjDatos().ConexionAbierta().NombreTabla(tabla);  // as the database stores it
    ObjDatos().AbrirRecordset(rs, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(nombre), Ado::CursorSoloAdelante,
                              Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar);
    ColumnasDestino columnas;
    for (int i = 0; i < rs.CantidadCampos(); ++i) {
        columnas.nombres << rs.NombreCampo(i);
        columnas.tipos << rs.TipoCampo(i);
    }
    return columnas;
}
