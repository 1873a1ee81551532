#pragma once

#include "bench/distancia.h"
#include "bench/medida_ronda.h"
#include "bench/motor_bench.h"
#include "bench/opciones_bench.h"

#include <QString>
#include <optional>
#include <vector>

// Every measurement of one engine.
struct ResultadoMotor {
    struct Tamano {
        long long hijas = 0;
        std::vector<MedidaRonda> rondas;
        std::optional<MedidaDistancia> distancia;  // ODBC engines: the same through the delay relay
    };

    MotorBench motor = MotorBench::Sqlite;
    QString version;                 // the engine's own version text
    std::vector<Tamano> tamanos;
    long long nombresLista = 0;      // names the list shows
    std::vector<qint64> listaNs;     // one time per load of the list
    QString error;                   // why the measurements stopped, when they did
};

// Measures one engine on the database `destino` (an SQLite file, created
// here when missing, or an ODBC data source): for each size the parent
// writes the source interface and a child process times the copies; then the
// parent fills the header table and times the list. The benchmark's tables
// are dropped at the end.
ResultadoMotor MedirMotor(MotorBench motor, const QString& destino, const OpcionesBench& opciones);
