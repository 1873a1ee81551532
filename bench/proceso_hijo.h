#pragma once

#include "bench/medida_ronda.h"
#include "bench/motor_bench.h"

#include <QString>
#include <vector>

// The argument that makes the benchmark a child process that measures one
// engine and size: `utlbench --one <engine> <child rows> <database> <rounds>`.
inline const QString ArgumentoHijo = QStringLiteral("--one");

// Runs this same executable as a child process that measures `rondas`
// rounds on the database `destino`, where InterfaceOrigen with `hijas`
// child rows is already written, and returns its measurements. The child's
// standard error passes through. Raises std::runtime_error when the child
// fails or reports fewer rounds.
std::vector<MedidaRonda> MedirEnHijo(MotorBench motor, long long hijas, const QString& destino, int rondas);
