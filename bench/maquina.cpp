/*
 * Builds the one-line description of the machine that is printed before and after the report,
 * taking the load average from /proc/loadavg where that file exists.
 */
#include "bench/maquina.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

namespace {

QString CargaMedia() {
    QFile carga(QStringLiteral("/proc/loadavg"));
    // Without that file, as on systems other than Linux, the text is "not reported".
    if (!carga.open(QIODevice::ReadOnly | QIODevice::Text)) return QStringLiteral("not reported");
    const QStringList partes = QString::fromLatin1(carga.readLine()).split(u' ', Qt::SkipEmptyParts);
    return partes.mid(0, 3).join(u' ');
}

}  // namespace

QString LineaMaquina() {
    return QStringLiteral("machine: %1 logical cores, load average %2 (1/5/15 min), %3 %4, Qt %5")
        .arg(QThread::idealThreadCount())
        .arg(CargaMedia(), QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QLatin1String(qVersion()));
}
