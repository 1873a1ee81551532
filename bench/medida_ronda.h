#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One measured round of a child process: the program's copy, the export of
// the source interface to a file and its import under the copy's name, the
// database's own INSERT ... SELECT of the same rows, and the memory the
// copy, the export and the import took. The child prints it as one line of
// text; the parent reads it back.
struct MedidaRonda {
    qint64 copiaNs = 0;
    qint64 sqlNs = 0;
    qint64 copiaCpuNs = 0;                  // this process's processor time during the copy
    qint64 sqlCpuNs = 0;                    // the same during INSERT ... SELECT
    std::optional<long long> residenteKb;   // resident set right before the copy
    std::optional<long long> picoKb;        // peak resident set during the copy
    bool picoDeLaCopia = false;             // the peak was reset right before the copy
    qint64 exportaNs = 0;                   // --export's work: the interface to a file
    qint64 importaNs = 0;                   // --import's work: that file under the copy's name
    std::optional<long long> crecimientoExportaKb;  // peak minus resident set before, each
    std::optional<long long> crecimientoImportaKb;

    // Peak minus the resident set before the copy, when both are known.
    std::optional<long long> CrecimientoKb() const;

    QString ComoLinea() const;
    static std::optional<MedidaRonda> DeLinea(const QString& linea);
};
