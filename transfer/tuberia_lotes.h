#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Batches handed from one thread to another in the order they were made,
// with a second thread that runs beside the caller's: one side puts
// batches, the other takes them and may give them back when done, to be
// let go by the side that made them. At most `capacidad` batches wait (and
// about as many given back), so the memory is that of a few batches
// whatever the size of the work.
//
// The second thread's work is given to Arrancar. Whatever it throws ends
// it and gives up the queue (the other side's Poner returns false, its
// Tomar nothing); Esperar then throws it again on the caller's thread. The
// destructor gives up the queue and joins the thread, so an exception or a
// return on the caller's side never leaves the thread running.
template <typename Lote>
class TuberiaLotes {
public:
    explicit TuberiaLotes(std::size_t capacidad) : capacidad_(capacidad) {}
    ~TuberiaLotes() {
        Abandonar();
        if (hilo_.joinable()) hilo_.join();
    }
    TuberiaLotes(const TuberiaLotes&) = delete;
    TuberiaLotes& operator=(const TuberiaLotes&) = delete;

    template <typename Trabajo>
    void Arrancar(Trabajo trabajo) {
        hilo_ = std::thread([this, trabajo = std::move(trabajo)]() mutable {
            try {
                trabajo();
            } catch (...) {
                error_ = std::current_exception();
                Abandonar();
            }
        });
    }

    // Waits while the queue is full. False when the other side has given up:
    // the batch is dropped. The batches given back are let go here, on the
    // thread that made them: memory is freed by the thread that took it,
    // which spares both threads waiting on each other's allocator.
    bool Poner(Lote lote) {
        std::deque<Lote> devueltos;
        std::unique_lock<std::mutex> cerrojo(mutex_);
        cambio_.wait(cerrojo, [&] { return abandonada_ || lotes_.size() < capacidad_; });
        if (abandonada_) return false;
        lotes_.push_back(std::move(lote));
        devueltos.swap(devueltos_);
        cambio_.notify_all();
        cerrojo.unlock();
        return true;
    }

    // A batch taken and done with, to be let go by the side that put it.
    void Devolver(Lote lote) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        devueltos_.push_back(std::move(lote));
    }

    // A batch given back, for the side that put it to fill again with its
    // memory as it is; nothing when none is waiting.
    std::optional<Lote> Recuperar() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        if (devueltos_.empty()) return std::nullopt;
        Lote lote = std::move(devueltos_.front());
        devueltos_.pop_front();
        return lote;
    }

    // Batches put and not yet taken.
    std::size_t EnEspera() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        return lotes_.size();
    }

    // No more batches will come.
    void Cerrar() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        cerrada_ = true;
        cambio_.notify_all();
    }

    // The next batch; nothing once the queue is closed and empty, or given up.
    std::optional<Lote> Tomar() {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        cambio_.wait(cerrojo, [&] { return abandonada_ || cerrada_ || !lotes_.empty(); });
        if (abandonada_ || lotes_.empty()) return std::nullopt;
        Lote lote = std::move(lotes_.front());
        lotes_.pop_front();
        cambio_.notify_all();
        return lote;
    }

    // Either side stops: the batches waiting are dropped and both sides wake.
    void Abandonar() {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        abandonada_ = true;
        lotes_.clear();
        cambio_.notify_all();
    }

    // Joins the second thread, and throws again what ended it, if anything.
    void Esperar() {
        if (hilo_.joinable()) hilo_.join();
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    std::size_t capacidad_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    std::deque<Lote> lotes_;
    std::deque<Lote> devueltos_;  // taken, used, and waiting to be let go
    bool cerrada_ = false;
    bool abandonada_ = false;
    std::exception_ptr error_;  // written by the second thread, read after the join
    std::thread hilo_;
};
