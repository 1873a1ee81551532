/*
 * Both clocks start at construction; CpuNs converts std::clock ticks to nanoseconds through
 * CLOCKS_PER_SEC.
 */
#include "bench/cronometro.h"

Cronometro::Cronometro() : cpuInicio_(std::clock()) {
    reloj_.start();
}

qint64 Cronometro::Ns() const {
    return reloj_.nsecsElapsed();
}

qint64 Cronometro::CpuNs() const {
    return static_cast<qint64>(static_cast<double>(std::clock() - cpuInicio_) * 1e9 / CLOCKS_PER_SEC);
}
