#pragma once

#include "transfer/formato_intercambio.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class LectorIntercambio;

// The rows of an interface file read ahead on a second thread: that thread
// reads, parses and checks the lines (the work of LectorIntercambio) while
// this one writes the rows already read. Rows, the end of the file and any
// fault come here in the file's order: a fault is raised by the Siguiente
// that reaches its line, after every row before it, exactly as the reader
// raises it. A few batches of rows are held at most.
//
// The second thread starts at the first Siguiente and has the reader (and
// its device) to itself until it ends; it is stopped and joined when this
// object goes.
class LectorAdelantado {
public:
    // `lector` has read its header, no row yet.
    explicit LectorAdelantado(LectorIntercambio& lector);
    ~LectorAdelantado();
    LectorAdelantado(const LectorAdelantado&) = delete;
    LectorAdelantado& operator=(const LectorAdelantado&) = delete;

    // The reader's header (read before the second thread starts).
    const CabeceraIntercambio& Cabecera() const;

    // Work on each row's values done on the second thread as the row is
    // read, given its table's index in the interface's tables: the values
    // may be replaced, and a value that cannot be taken leaves why in
    // `errores` (one text per value, empty when it can; the list stays
    // empty when every value can). Set before the first Siguiente; the
    // work must only read what it shares with this thread.
    using Preparacion = std::function<void(std::size_t tablaInterface, QVariantList& valores, QStringList& errores)>;
    void Preparar(Preparacion preparacion);

    // As LectorIntercambio's.
    bool Siguiente();
    int Tabla() const;
    std::size_t TablaInterface() const;
    const QVariantList& Valores() const;
    // Why the current row's value `indice` cannot be taken, as the
    // preparation said; empty when it can.
    QString Error(int indice) const;
    qint64 Linea() const { return linea_; }
    bool Terminado() const { return terminado_; }

private:
    struct Fila;
    struct Lote;
    class Tuberia;

    LectorIntercambio& lector_;
    Preparacion preparacion_;
    std::unique_ptr<Tuberia> tuberia_;
    std::unique_ptr<Lote> lote_;  // the batch being taken
    std::size_t siguiente_ = 0;   // its next row
    const Fila* fila_ = nullptr;  // the current row
    qint64 linea_ = 0;
    bool terminado_ = false;
};
