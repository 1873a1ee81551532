#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One measured round of a child process: the program's copy and the
// database's own INSERT ... SELECT of the same rows, and the memory the copy
// took. The child prints it as one line of text; the parent reads it back.
struct MedidaRonda {
    qint64 copiaNs = 0;
    qint64 sqlNs = 0;
    qint64 copiaCpuNs = 0;                  // this process's processor time during the copy
    qint64 sqlCpuNs = 0;                    // the same during INSERT ... SELECT
    std::optional<long long> residenteKb;   // resident set right before the copy
    std::optional<long long> picoKb;        // peak resident set during the copy
    bool picoDeLaCopia = false;             // the peak was reset right before the copy

    // Peak minus the resident set before the copy, when both are known.
    std::optional<long long> CrecimientoKb() const;

    QString ComoLinea() const;
    static std::optional<MedidaRonda> DeLinea(const QString& linea);
};
