#pragma once

#include "transfer/formato_intercambio.h"

#include <QJsonArray>
#include <QVariantList>
#include <vector>

class QIODevice;

// Writes an interface file line by line as the rows come: nothing of a table
// is held in memory, only the lines not yet written, up to about a mebibyte,
// handed to the device in one write. A write that fails raises an
// ErrorSistema (error 75); the last lines are written by Terminar.
class EscritorIntercambio {
public:
    explicit EscritorIntercambio(QIODevice& salida);

    // The first line. Call once, before any row.
    void EscribirCabecera(const CabeceraIntercambio& cabecera);
    // One row of the header's table `tabla` (its index in the header's
    // list), one value per column of that table, in the header's order.
    void EscribirFila(int tabla, const QVariantList& valores);
    // The same row with its values already as ValorAJson writes them.
    void EscribirFilaJson(int tabla, const QJsonArray& valores);
    // The end marker with the rows written per table.
    void Terminar();

    long long Filas(int tabla) const { return filas_.at(static_cast<std::size_t>(tabla)); }

private:
    static constexpr qsizetype CapacidadBufer = 1024 * 1024;

    void EscribirLinea(const QByteArray& json);
    void Vaciar();

    QIODevice& salida_;
    QStringList tablas_;
    std::vector<QByteArray> prefijos_;  // per table: a row line up to its values
    std::vector<long long> filas_;
    QByteArray bufer_;  // lines not yet handed to the device
};
