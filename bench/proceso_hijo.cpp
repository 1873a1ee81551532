/*
 * Measures one engine and size in a fresh process. It starts this executable again with the child
 * arguments, waits up to an hour for it, and parses the child's standard output into one
 * MedidaRonda per reported round.
 */
#include "bench/proceso_hijo.h"

#include <QCoreApplication>
#include <QProcess>
#include <stdexcept>

namespace {
// Generous: a slow shared machine may take minutes for the largest size.
constexpr int EsperaMaximaMs = 60 * 60 * 1000;
}  // namespace

std::vector<MedidaRonda> MedirEnHijo(MotorBench motor, long long hijas, const QString& destino, int rondas) {
    QProcess hijo;
    // Only standard error is forwarded; standard output stays captured for the measurement lines
    // read below.
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {ArgumentoHijo, NombreMotor(motor), QString::number(hijas), destino, QString::number(rondas)});
    if (!hijo.waitForStarted()) throw std::runtime_error("the child process did not start: " + hijo.errorString().toStdString());
    if (!hijo.waitForFinished(EsperaMaximaMs)) {
        // The child is killed and then waited for, so no process outlives the throw.
        hijo.kill();
        hijo.waitForFinished();
        throw std::runtime_error("the child process did not finish in time");
    }
    if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("the child process failed (exit %1)").arg(hijo.exitCode()).toStdString());

    std::vector<MedidaRonda> medidas;
    const QList<QByteArray> lineas = hijo.readAllStandardOutput().split('\n');
    // Lines that do not parse as a measurement are skipped, so other output does not break the
    // result. The count must then match exactly, so more rounds than asked fails as well as fewer.
    for (const QByteArray& linea : lineas)
        if (const std::optional<MedidaRonda> medida = MedidaRonda::DeLinea(QString::fromUtf8(linea)))
            medidas.push_back(*medida);
    if (static_cast<int>(medidas.size()) != rondas)
        throw std::runtime_error(
            QStringLiteral("the child process reported %1 rounds of %2").arg(medidas.size()).arg(rondas).toStdString());
    return medidas;
}
