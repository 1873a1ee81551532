/*
 * Turns one round's measurement into a line of twelve space-separated fields and back, so a child
 * process can report it to its parent as text; missing memory readings travel as "-".
 */
#include "bench/medida_ronda.h"

#include <QStringList>

namespace {
const QString Marca = QStringLiteral("ronda");

QString Opcional(const std::optional<long long>& valor) {
    return valor ? QString::number(*valor) : QStringLiteral("-");
}

// Returns nullopt for "-". Otherwise a failed number clears `valido`, which makes the caller
// reject the whole line, so the value returned in that case is never used.
std::optional<long long> LeerOpcional(const QString& texto, bool& valido) {
    if (texto == QLatin1String("-")) return std::nullopt;
    bool numero = false;
    const long long valor = texto.toLongLong(&numero);
    valido = valido && numero;
    return valor;
}
}  // namespace

std::optional<long long> MedidaRonda::CrecimientoKb() const {
    // Growth needs both readings; for example, a 120000 KiB peak over 100000 KiB resident gives
    // 20000.
    if (!residenteKb || !picoKb) return std::nullopt;
    return *picoKb - *residenteKb;
}

// "ronda <copy ns> <sql ns> <copy cpu ns> <sql cpu ns> <rss KiB|-> <peak KiB|-> <0|1>
//  <export ns> <import ns> <export growth KiB|-> <import growth KiB|->"
QString MedidaRonda::ComoLinea() const {
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
        .arg(Marca)
        .arg(copiaNs)
        .arg(sqlNs)
        .arg(copiaCpuNs)
        .arg(sqlCpuNs)
        .arg(Opcional(residenteKb), Opcional(picoKb))
        .arg(picoDeLaCopia ? 1 : 0)
        .arg(exportaNs)
        .arg(importaNs)
        .arg(Opcional(crecimientoExportaKb), Opcional(crecimientoImportaKb));
}

std::optional<MedidaRonda> MedidaRonda::DeLinea(const QString& linea) {
    const QStringList partes = linea.trimmed().split(u' ', Qt::SkipEmptyParts);
    // Any line that does not have exactly twelve fields starting with the marker yields nullopt.
    if (partes.size() != 12 || partes[0] != Marca) return std::nullopt;
    MedidaRonda medida;
    bool valido = true;
    const auto entero = [&](const QString& texto) {
        bool numero = false;
        const qint64 valor = texto.toLongLong(&numero);
        valido = valido && numero;
        return valor;
    };
    medida.copiaNs = entero(partes[1]);
    medida.sqlNs = entero(partes[2]);
    medida.copiaCpuNs = entero(partes[3]);
    medida.sqlCpuNs = entero(partes[4]);
    medida.residenteKb = LeerOpcional(partes[5], valido);
    medida.picoKb = LeerOpcional(partes[6], valido);
    // Any text other than "1" reads as false, so this field never makes the line invalid.
    medida.picoDeLaCopia = partes[7] == QLatin1String("1");
    medida.exportaNs = entero(partes[8]);
    medida.importaNs = entero(partes[9]);
    medida.crecimientoExportaKb = LeerOpcional(partes[10], valido);
    medida.crecimientoImportaKb = LeerOpcional(partes[11], valido);
    if (!valido) return std::nullopt;
    return medida;
}
