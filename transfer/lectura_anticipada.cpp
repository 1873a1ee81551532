/*
 * Reads the rows of a LectorIntercambio on a second thread, gathering them into blocks of
 * FilasPorBloque and queueing at most BloquesEnEspera blocks under mutex_. The caller's thread
 * takes the blocks through Siguiente, one row at a time. The thread starts on the first Siguiente.
 * The last block it delivers carries either the agreed end or the exception the reader threw,
 * after any rows that came before it. parar_, set by the destructor, frees a thread that is
 * waiting for room in the queue.
 */
#include "transfer/lectura_anticipada.h"

#include "transfer/lector_intercambio.h"

#include <utility>

namespace {
// Rows handed over at once, and blocks that may wait: a few thousand rows
// of a few hundred bytes at most, whatever the file's size.
constexpr std::size_t FilasPorBloque = 256;
constexpr std::size_t BloquesEnEspera = 8;
}  // namespace

LecturaAnticipada::LecturaAnticipada(LectorIntercambio& lector) : lector_(lector), cabecera_(lector.Cabecera()) {}

LecturaAnticipada::~LecturaAnticipada() {
    {
        const std::lock_guard<std::mutex> cierre(mutex_);
        // parar_ is set under the lock so Entregar's wait cannot miss it, and the thread returns
        // instead of blocking, which lets the join end.
        parar_ = true;
    }
    cambio_.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

void LecturaAnticipada::Leer() {
    Bloque bloque;
    try {
        for (;;) {
            if (!lector_.Siguiente()) {
                bloque.fin = true;
                bloque.lineaFin = lector_.Linea();
                break;
            }
            bloque.filas.push_back({lector_.Tabla(), lector_.TablaInterface(), lector_.Valores(), lector_.Linea()});
            if (bloque.filas.size() == FilasPorBloque) {
                if (!Entregar(std::move(bloque))) return;
                bloque = Bloque();
                bloque.filas.reserve(FilasPorBloque);
            }
        }
    } catch (...) {
        // Rows gathered before the fault stay in this block, so they are handed out before the
        // fault is raised.
        bloque.fallo = std::current_exception();
    }
    Entregar(std::move(bloque));
}

bool LecturaAnticipada::Entregar(Bloque&& bloque) {
    std::unique_lock<std::mutex> cierre(mutex_);
    cambio_.wait(cierre, [this] { return parar_ || listos_.size() < BloquesEnEspera; });
    if (parar_) return false;
    listos_.push_back(std::move(bloque));
    cierre.unlock();
    cambio_.notify_all();
    return true;
}

void LecturaAnticipada::TomarBloque() {
    if (!hilo_.joinable()) hilo_ = std::thread([this] { Leer(); });
    std::unique_lock<std::mutex> cierre(mutex_);
    cambio_.wait(cierre, [this] { return !listos_.empty(); });
    actual_ = std::move(listos_.front());
    listos_.pop_front();
    cierre.unlock();
    cambio_.notify_all();
    siguiente_ = 0;
}

bool LecturaAnticipada::Siguiente() {
    // A fault raised once is raised again on every later call, and once the end is reached every
    // later call returns false.
    if (fallo_) std::rethrow_exception(fallo_);
    if (terminado_) return false;
    fila_ = nullptr;
    bool tomado = hilo_.joinable();
    // On the first call no block has been taken yet. A block that is used up leads to the fault or
    // end it carries, or else to the next block. A last block may hold rows and the end together.
    while (!tomado || siguiente_ >= actual_.filas.size()) {
        if (tomado && actual_.fallo) {
            fallo_ = actual_.fallo;
            std::rethrow_exception(fallo_);
        }
        if (tomado && actual_.fin) {
            terminado_ = true;
            lineaFin_ = actual_.lineaFin;
            actual_ = Bloque();
            return false;
        }
        TomarBloque();
        tomado = true;
    }
    fila_ = &actual_.filas[siguiente_++];
    return true;
}
