#include "copy/escritura_lotes.h"

#include "copy/pasos_copia.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"

EscrituraLotes::EscrituraLotes(Recordset& destino, Conexion& conexion, PasosCopia& pasos)
    : destino_(destino), conexion_(conexion), pasos_(pasos) {}

void EscrituraLotes::Guardar(Recordset::FilaNueva fila, const QString& procedencia) {
    // Rows of one table share one list of columns: telling it by its data
    // spares comparing names on every row.
    const bool mismasColumnas =
        fila.columnas.constData() == columnas_.constData() || fila.columnas == columnas_;
    if (!filas_.isEmpty() && !mismasColumnas) Vaciar();
    if (filas_.isEmpty() && !mismasColumnas) {
        columnas_ = std::move(fila.columnas);
        porLote_ = destino_.Destino().FilasPorLote(static_cast<int>(columnas_.size()));
    }
    if (!procedencia.isEmpty()) {
        while (procedencias_.size() < filas_.size()) procedencias_ << QString();
        procedencias_ << procedencia;
    }
    filas_ << std::move(fila.valores);
    if (filas_.size() >= porLote_) Vaciar();
}

void EscrituraLotes::Vaciar() {
    if (filas_.isEmpty()) return;
    QList<QVariantList> lote;
    lote.swap(filas_);
    QStringList procedencias;
    procedencias.swap(procedencias_);
    procedencias.resize(lote.size());
    if (lote.size() == 1) {
        GuardarUna(lote.front(), procedencias.front());
        return;
    }
    try {
        // The rows of a batch stand or fall together.
        ConPuntoGuardado(conexion_, [&] { destino_.Destino().Insertar(columnas_, lote); }, true);
        guardadas_ += lote.size();
        return;
    } catch (const TransaccionPerdida& perdida) {
        pasos_.Paso([&] { throw perdida; });  // shown, and the copy is abandoned
    } catch (const ErrorSistema&) {
        // Some row of the batch was refused: find it by storing them one by one.
    }
    for (qsizetype i = 0; i < lote.size(); ++i) GuardarUna(lote[i], procedencias[i]);
}

void EscrituraLotes::GuardarUna(const QVariantList& fila, const QString& procedencia) {
    const auto insertar = [&] {
        try {
            destino_.Destino().Insertar(columnas_, {fila});
        } catch (const TransaccionPerdida&) {
            throw;
        } catch (const ErrorSistema& error) {
            if (procedencia.isEmpty()) throw;
            throw ErrorSistema(error.Numero(), QStringLiteral("%1 (%2)").arg(error.Descripcion(), procedencia),
                               error.Sentencia());
        }
    };
    if (pasos_.PasoEnTransaccion(conexion_, insertar)) ++guardadas_;
}
