#pragma once

#include <QString>
#include <array>

// Rows of one interface in each of the five tables, in table order.
using FilasPorTabla = std::array<long long, 5>;

// The rows of interface `nombre` (compared trimmed) in each of the five tables.
FilasPorTabla ContarFilas(const QString& nombre);

// Prints one line per table on standard output: its name, a tab, its rows.
void EscribirFilas(const FilasPorTabla& filas);
