#include "framework/insercion_postgres.h"

#include "framework/cursor_odbc.h"
#include "framework/enlace_conexion.h"
#include "framework/error_sistema.h"
#include "framework/matriz_registros.h"
#include "framework/motor_postgres.h"
#include "framework/perfil_odbc_postgres.h"
#include "framework/sentencia_odbc.h"

#include <algorithm>

namespace {

// The table's columns, in its order. psqlODBC declares a cursor of its own
// around a statement that begins with SELECT (two round trips to the server,
// one to open it and one to close it); the same query begun otherwise it
// runs as it is, in one. Read through the program's own cursor, whose
// description of the columns costs no look-up in the server's catalog.
QStringList ColumnasDeTabla(const EnlaceConexion& conexion, const QString& tabla) {
    const CursorOdbc consulta(conexion, QStringLiteral("TABLE %1 LIMIT 0").arg(tabla), {});
    QStringList columnas;
    for (int i = 0; i < consulta.Columnas(); ++i) columnas << consulta.Nombre(i);
    return columnas;
}

}  // namespace

InsercionPostgres::InsercionPostgres(const EnlaceConexion& conexion, MotorPostgres& motor, const QString& tabla)
    : InsercionQt(conexion.Base(), tabla, ColumnasDeTabla(conexion, tabla)), conexion_(conexion), motor_(motor) {}

// Each batch costs a round trip to the server, its savepoint included: few
// and large batches keep a copy's time near the server's own over a slow
// network.
int InsercionPostgres::FilasPorLote(int) const {
    return FilasPorLotePostgres;
}

void InsercionPostgres::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    QList<int> posiciones;
    for (const QString& columna : columnas) {
        const qsizetype posicion = columnasTabla_.indexOf(columna);
        if (posicion < 0) throw CampoInexistente(tabla_, columna);
        posiciones << static_cast<int>(posicion);
    }
    const QString lista = columnas.join(QLatin1Char(','));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM unnest(?::%1[])").arg(tabla_, lista);
    const int columnasTabla = static_cast<int>(columnasTabla_.size());
    const int porLote = FilasPorLote(static_cast<int>(columnas.size()));
    const bool utf8 = conexion_.TextoEnUtf8();
    for (qsizetype desde = 0; desde < filas.size(); desde += porLote) {
        const qsizetype hasta = std::min<qsizetype>(desde + porLote, filas.size());
        try {
            if (utf8) {
                MatrizDeRegistrosUtf8(posiciones, columnasTabla, filas, desde, hasta, matrizUtf8_);
            } else {
                matriz_ = MatrizDeRegistros(posiciones, columnasTabla, filas.mid(desde, hasta - desde));
            }
        } catch (const ErrorSistema& error) {
            throw ErrorSistema(error.Numero(), error.Descripcion(), sql);
        }
        // A savepoint set for the batch reaches the server with it.
        const QString previas = motor_.TomarPendientes();
        if (utf8)
            EjecutarConTextoUtf8(conexion_, sql, matrizUtf8_, previas);
        else
            EjecutarConTexto(conexion_, sql, matriz_, previas);
    }
}
