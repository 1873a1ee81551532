#pragma once

#include "bench/medicion_motor.h"

#include <QStringList>
#include <vector>

// Prints the results as tables on standard output: per engine and size the
// copy's and the database's median times, their ratio against the engine's
// target, the copy's peak memory growth, and the list's load time. Returns
// the targets that were missed, one text each (empty when all were met).
QStringList ImprimirInforme(const std::vector<ResultadoMotor>& resultados, int rondas);

// The ratio of the copy's time to the database's own that each engine must not exceed.
double RazonObjetivo(MotorBench motor);
