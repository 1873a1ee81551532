#pragma once

#include "transfer/formato_intercambio.h"

#include <QVariantList>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class LectorIntercambio;

// The rows of an interface file read ahead in a thread of its own while the
// rows before them are written, so that reading the file and writing the
// database overlap. It answers as the reader does (the same rows, the same
// end, the same faults), one row at a time: a fault of the file is raised
// when the row where the file has it is asked for, after every row before
// it. At most a few blocks of rows wait at a time, never a table.
class LecturaAnticipada {
public:
    // `lector` has read its header and no row yet; it is read by the
    // thread from the first call of Siguiente() until the end or until this
    // object is gone.
    explicit LecturaAnticipada(LectorIntercambio& lector);
    ~LecturaAnticipada();
    LecturaAnticipada(const LecturaAnticipada&) = delete;
    LecturaAnticipada& operator=(const LecturaAnticipada&) = delete;

    const CabeceraIntercambio& Cabecera() const { return cabecera_; }

    // As LectorIntercambio::Siguiente.
    bool Siguiente();

    int Tabla() const { return fila_ != nullptr ? fila_->tabla : -1; }
    std::size_t TablaInterface() const { return fila_->tablaInterface; }
    const QVariantList& Valores() const { return fila_->valores; }
    qint64 Linea() const { return fila_ != nullptr ? fila_->linea : lineaFin_; }
    bool Terminado() const { return terminado_; }

private:
    struct Fila {
        int tabla = -1;
        std::size_t tablaInterface = 0;
        QVariantList valores;
        qint64 linea = 0;
    };
    // Rows in the file's order; the last block says how the file ended.
    struct Bloque {
        std::vector<Fila> filas;
        bool fin = false;              // the end marker was read and agrees
        qint64 lineaFin = 0;
        std::exception_ptr fallo;      // the fault after these rows
    };

    void Leer();                            // the thread
    bool Entregar(Bloque&& bloque);         // false once told to stop
    void TomarBloque();

    LectorIntercambio& lector_;
    const CabeceraIntercambio& cabecera_;

    std::mutex mutex_;
    std::condition_variable cambio_;
    std::deque<Bloque> listos_;
    bool parar_ = false;
    std::thread hilo_;

    // Only the caller's thread touches these.
    Bloque actual_;
    std::size_t siguiente_ = 0;  // the next row of actual_ to hand out
    const Fila* fila_ = nullptr;
    bool terminado_ = false;
    qint64 lineaFin_ = 0;
    std::exception_ptr fallo_;
};
