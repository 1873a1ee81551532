/*
 * Builds a delayed twin of an ODBC data source and times the real program's --list. DsnConRelevo
 * reads the file named by ODBCINI and takes the Port of the data source's section. It then starts
 * a RelevoDemora toward that port and writes the whole file, plus a new section that points at the
 * relay's port, into a temporary folder. Finally it points ODBCINI at that copy, and its
 * destructor restores the old value. MedirListaPrograma starts the program once per round and
 * times it from start to exit.
 */
#include "bench/distancia.h"

#include "bench/cronometro.h"
#include "bench/relevo_demora.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

// Two minutes per run of the program; past that, the child is killed and the measurement fails.
constexpr int EsperaProgramaMs = 120 * 1000;

// The lines of section `seccion` of an ini text, without its header.
QStringList LineasDeSeccion(const QString& texto, const QString& seccion) {
    QStringList lineas;
    bool dentro = false;
    for (const QString& linea : texto.split(u'\n')) {
        const QString limpia = linea.trimmed();
        if (limpia.startsWith(u'[')) {
            // Headers are compared without regard to case, so [mydsn] matches the name MYDSN; any
            // other header ends the section.
            dentro = limpia.compare(QStringLiteral("[%1]").arg(seccion), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro) lineas << linea;
    }
    return lineas;
}

const QRegularExpression& ClavePuerto() {
    // Matches a line whose key is port in any case, with blanks allowed before the key and before
    // the '='.
    static const QRegularExpression clave(QStringLiteral("^\\s*port\\s*="), QRegularExpression::CaseInsensitiveOption);
    return clave;
}

}  // namespace

struct DsnConRelevo::Estado {
    QByteArray odbciniAnterior;
    QTemporaryDir carpeta;
    std::unique_ptr<RelevoDemora> relevo;
    QString dsnLejano;
};

DsnConRelevo::DsnConRelevo(const QString& dsn) : estado_(std::make_unique<Estado>()) {
    estado_->odbciniAnterior = qgetenv("ODBCINI");
    QFile original(QString::fromLocal8Bit(estado_->odbciniAnterior));
    if (estado_->odbciniAnterior.isEmpty() || !original.open(QIODevice::ReadOnly))
        throw std::runtime_error("the distance measurement needs the private ODBC configuration (ODBCINI)");
    const QString texto = QString::fromUtf8(original.readAll());
    QStringList seccion = LineasDeSeccion(texto, dsn);
    quint16 puertoServidor = 0;
    for (const QString& linea : seccion)
        if (ClavePuerto().match(linea).hasMatch()) puertoServidor = linea.section(u'=', 1).trimmed().toUShort();
    if (puertoServidor == 0)
        throw std::runtime_error(QStringLiteral("no port for the data source %1 in %2")
                                     .arg(dsn, original.fileName())
                                     .toStdString());

    // The relay forwards to the server's port and listens on its own port, which the copied
    // section's Port lines are rewritten to name.
    estado_->relevo = std::make_unique<RelevoDemora>(puertoServidor, DemoraIdaMs);
    for (QString& linea : seccion)
        if (ClavePuerto().match(linea).hasMatch())
            linea = QStringLiteral("Port = %1").arg(estado_->relevo->Puerto());
    estado_->dsnLejano = dsn + QStringLiteral("_lejos");

    const QString ruta = estado_->carpeta.filePath(QStringLiteral("odbc.ini"));
    QFile copia(ruta);
    if (!estado_->carpeta.isValid() || !copia.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the relay's ODBC configuration");
    // The original text is kept whole and the new section is appended after it, so every other
    // data source still resolves through the copy.
    copia.write((texto + QStringLiteral("\n[%1]\n").arg(estado_->dsnLejano) + seccion.join(u'\n') + u'\n').toUtf8());
    copia.close();
    // Set only after the copy is written, so any throw above leaves ODBCINI as it was. Processes
    // started later inherit the new value.
    qputenv("ODBCINI", QFile::encodeName(ruta));
}

DsnConRelevo::~DsnConRelevo() {
    qputenv("ODBCINI", estado_->odbciniAnterior);
}

QString DsnConRelevo::DsnLejano() const {
    return estado_->dsnLejano;
}

std::vector<qint64> MedirListaPrograma(MotorBench motor, const QString& dsn, int veces) {
    const QString conexion = QStringLiteral("@DbName=%1;@Usuario=%2;@Password=%3;")
                                 .arg(dsn, UsuarioBench(motor), ClaveBench(motor));
    std::vector<qint64> tiempos;
    for (int vez = 0; vez < veces; ++vez) {
        QProcess programa;
        programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The stopwatch starts before start(), so process creation is counted in the time.
        const Cronometro cronometro;
        programa.start(QStringLiteral(UTL_EXECUTABLE), {QStringLiteral("--list"), conexion});
        if (!programa.waitForFinished(EsperaProgramaMs)) {
            programa.kill();
            programa.waitForFinished();
            throw std::runtime_error("utlinterf --list did not finish in time");
        }
        tiempos.push_back(cronometro.Ns());
        if (programa.exitStatus() != QProcess::NormalExit || programa.exitCode() != 0)
            throw std::runtime_error(
                QStringLiteral("utlinterf --list on %1 failed (exit %2)").arg(dsn).arg(programa.exitCode()).toStdString());
    }
    return tiempos;
}
