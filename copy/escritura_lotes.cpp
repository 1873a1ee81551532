#include "copy/escritura_lotes.h"

#include "copy/pasos_copia.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"

EscrituraLotes::EscrituraLotes(Recordset& destino, Conexion& conexion, PasosCopia& pasos)
    : destino_(destino), conexion_(conexion), pasos_(pasos) {}

void EscrituraLotes::Guardar(Recordset::FilaNueva fila, qint64 linea) {
    // Rows of one table share one list of columns: telling it by its data
    // spares comparing names on every row.
    const bool mismasColumnas =
        fila.columnas.constData() == columnas_.constData() || fila.columnas == columnas_;
    if (!filas_.isEmpty() && !mismasColumnas) Vaciar();
    if (filas_.isEmpty() && !mismasColumnas) {
        columnas_ = std::move(fila.columnas);
        porLote_ = destino_.Destino().FilasPorLote(static_cast<int>(columnas_.size()));
    }
    if (linea > 0) {
        while (lineas_.size() < filas_.size()) lineas_ << 0;
        lineas_ << linea;
    }
    filas_ << std::move(fila.valores);
    if (filas_.size() >= porLote_) Vaciar();
}

void EscrituraLotes::GuardarDirecta(InsercionDirecta& directa) {
    Vaciar();
    if (pasos_.PasoEnTransaccion(conexion_, [&] { directa.InsertarActual(); })) ++guardadas_;
}

void EscrituraLotes::Vaciar() {
    if (filas_.isEmpty()) return;
    QList<QVariantList> lote;
    lote.swap(filas_);
    QList<qint64> lineas;
    lineas.swap(lineas_);
    lineas.resize(lote.size());
    if (lote.size() == 1) {
        GuardarUna(lote.front(), lineas.front());
        return;
    }
    try {
        // The rows of a batch stand or fall together: under a savepoint,
        // unless the insertion itself stores all of them or none.
        Insercion& insercion = destino_.Destino();
        ConPuntoGuardado(conexion_, [&] { insercion.Insertar(columnas_, lote); }, !insercion.TodoONada());
        guardadas_ += lote.size();
        return;
    } catch (const TransaccionPerdida& perdida) {
        pasos_.Paso([&] { throw perdida; });  // shown, and the copy is abandoned
    } catch (const ErrorSistema&) {
        // Some row of the batch was refused: find it by storing them one by one.
    }
    for (qsizetype i = 0; i < lote.size(); ++i) GuardarUna(lote[i], lineas[i]);
}

void EscrituraLotes::GuardarUna(const QVariantList& fila, qint64 linea) {
    const auto insertar = [&] {
        try {
            destino_.Destino().Insertar(columnas_, {fila});
        } catch (const TransaccionPerdida&) {
            throw;
        } catch (const ErrorSistema& error) {
            if (linea <= 0) throw;
            throw ErrorSistema(error.Numero(),
                               QStringLiteral("%1 (línea %2 del archivo)").arg(error.Descripcion()).arg(linea),
                               error.Sentencia());
        }
    };
    if (pasos_.PasoEnTransaccion(conexion_, insertar)) ++guardadas_;
}
