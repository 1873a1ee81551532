#pragma once

#include "bench/medida_ronda.h"
#include "bench/motor_bench.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The one-way delay the relay adds: 2.5 ms each way, a 5 ms round trip, as
// on a LAN across buildings or a VPN.
constexpr double DemoraIdaMs = 2.5;

// What the distance to the server costs: the same work timed straight to the
// server on this machine and through the delay relay.
struct MedidaDistancia {
    std::vector<MedidaRonda> copiaLejos;   // the copy's rounds through the relay
    std::vector<qint64> listaCercaNs;      // `utlinterf --list`, straight to the server
    std::vector<qint64> listaLejosNs;      // the same through the relay
};

// While it lives, the ODBC data source `dsn` has a twin, DsnLejano(), that
// reaches the same server through a delay relay: a copy of the private ODBC
// configuration (ODBCINI) with one more data source, in force for this
// process and the ones it starts. Raises std::runtime_error when the data
// source or its port cannot be found in that configuration.
class DsnConRelevo {
public:
    explicit DsnConRelevo(const QString& dsn);
    ~DsnConRelevo();
    DsnConRelevo(const DsnConRelevo&) = delete;
    DsnConRelevo& operator=(const DsnConRelevo&) = delete;

    QString DsnLejano() const;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// Times `veces` runs of the real program's `--list` on `dsn` (its whole
// start-up, connection included, up to the list printed), as it would
// start for an operator.
std::vector<qint64> MedirListaPrograma(MotorBench motor, const QString& dsn, int veces);
