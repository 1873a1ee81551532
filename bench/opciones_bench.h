#pragma once

#include "bench/motor_bench.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What a benchmark run measures, from its command line:
//   utlbench [--rows 10000,100000] [--rounds 3] [--list 100000] [--engines sqlite,postgres]
//            [--distance on|off]
struct OpcionesBench {
    std::vector<long long> tamanos{10000, 100000};  // child rows of the copied interface
    int rondas = 3;
    long long cabecerasLista = 100000;              // interfaces in the list; 0 skips the list
    std::vector<MotorBench> motores{MotorBench::Sqlite, MotorBench::Postgres, MotorBench::MariaDb};
    bool distancia = true;                          // ODBC engines: measure through the delay relay too

    // Nullopt, with the reason in `error`, for an argument it does not know.
    static std::optional<OpcionesBench> Leer(const QStringList& argumentos, QString& error);
};
