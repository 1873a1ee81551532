#pragma once

#include "bench/motor_bench.h"

#include <QString>

// The child process's job, for one engine and size: connects to `destino`
// (where the parent has written InterfaceOrigen with `hijas` child rows)
// and, `rondas` times, copies it with the program's own copy code, checks
// and deletes the copy, then copies it with the database's own
// INSERT ... SELECT, checks and deletes that copy. Each round is printed as
// one MedidaRonda line on standard output. Raises std::runtime_error when a
// copy fails or stores other rows than the source holds.
void EjecutarRondas(MotorBench motor, long long hijas, const QString& destino, int rondas);
