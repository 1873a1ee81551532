#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <ctime>

// Wall-clock time and this process's processor time since construction.
// Their difference is time spent waiting: for the disk, for the server, or
// for a processor that other programs hold.
class Cronometro {
public:
    Cronometro();
    qint64 Ns() const;
    qint64 CpuNs() const;

private:
    QElapsedTimer reloj_;
    std::clock_t cpuInicio_;
};
