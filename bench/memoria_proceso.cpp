/*
 * Reads this process's resident and peak memory from Linux's /proc/self/status and resets the peak
 * through /proc/self/clear_refs; wherever those files cannot be opened, the readings are empty and
 * the reset returns false.
 */
#include "bench/memoria_proceso.h"

#include <QFile>
#include <QString>

namespace memoria_proceso {
namespace {

// A "Name:   1234 kB" line of the process's status file.
std::optional<long long> CampoEstado(const char* campo) {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    const QByteArray prefijo = QByteArray(campo) + ':';
    // The loop ends at the first empty read, which is end of file; a matching line whose value is
    // not a number is skipped and the search goes on.
    for (QByteArray linea = estado.readLine(); !linea.isEmpty(); linea = estado.readLine()) {
        if (!linea.startsWith(prefijo)) continue;
        const QList<QByteArray> partes = linea.mid(prefijo.size()).simplified().split(' ');
        bool valido = false;
        const long long kb = partes.value(0).toLongLong(&valido);
        if (valido) return kb;
    }
    return std::nullopt;
}

}  // namespace

std::optional<long long> ResidenteKb() {
    return CampoEstado("VmRSS");
}

std::optional<long long> PicoKb() {
    return CampoEstado("VmHWM");
}

bool ReiniciarPico() {
    // Linux: writing 5 to clear_refs resets the peak resident set.
    QFile limpiar(QStringLiteral("/proc/self/clear_refs"));
    if (!limpiar.open(QIODevice::WriteOnly)) return false;
    return limpiar.write("5") == 1;
}

}  // namespace memoria_proceso
