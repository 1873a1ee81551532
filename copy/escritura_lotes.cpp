#include "copy/escritura_lotes.h"

#include "copy/pasos_copia.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"

EscrituraLotes::EscrituraLotes(Recordset& destino, Conexion& conexion, PasosCopia& pasos)
    : destino_(destino), conexion_(conexion), pasos_(pasos) {}

void EscrituraLotes::Guardar(Recordset::FilaNueva fila) {
    if (!filas_.isEmpty() && fila.columnas != columnas_) Vaciar();
    if (filas_.isEmpty()) {
        columnas_ = std::move(fila.columnas);
        porLote_ = destino_.Destino().FilasPorSentencia(static_cast<int>(columnas_.size()));
    }
    filas_ << std::move(fila.valores);
    if (filas_.size() >= porLote_) Vaciar();
}

void EscrituraLotes::Vaciar() {
    if (filas_.isEmpty()) return;
    QList<QVariantList> lote;
    lote.swap(filas_);
    if (lote.size() == 1) {
        GuardarUna(lote.front());
        return;
    }
    try {
        ConPuntoGuardado(conexion_, [&] { destino_.Destino().Insertar(columnas_, lote); });
        guardadas_ += lote.size();
        return;
    } catch (const TransaccionPerdida& perdida) {
        pasos_.Paso([&] { throw perdida; });  // shown, and the copy is abandoned
    } catch (const ErrorSistema&) {
        // Some row of the batch was refused: find it by storing them one by one.
    }
    for (const QVariantList& fila : lote) GuardarUna(fila);
}

void EscrituraLotes::GuardarUna(const QVariantList& fila) {
    if (pasos_.PasoEnTransaccion(conexion_, [&] { destino_.Destino().Insertar(columnas_, {fila}); }))
        ++guardadas_;
}
