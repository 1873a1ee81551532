#pragma once

#include "transfer/formato_intercambio.h"

#include <QVariantList>
#include <vector>

class QIODevice;

// Writes an interface file line by line as the rows come: nothing of a table
// is held in memory. A write that fails raises an ErrorSistema (error 75).
class EscritorIntercambio {
public:
    explicit EscritorIntercambio(QIODevice& salida);

    // The first line. Call once, before any row.
    void EscribirCabecera(const CabeceraIntercambio& cabecera);
    // One row of the header's table `tabla` (its index in the header's
    // list), one value per column of that table, in the header's order.
    void EscribirFila(int tabla, const QVariantList& valores);
    // The end marker with the rows written per table.
    void Terminar();

    long long Filas(int tabla) const { return filas_.at(static_cast<std::size_t>(tabla)); }

private:
    void EscribirLinea(const QByteArray& json);

    QIODevice& salida_;
    QStringList tablas_;
    std::vector<QByteArray> prefijos_;  // per table: a row line up to its values
    std::vector<long long> filas_;
};
