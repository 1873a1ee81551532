/*
 * Turns the benchmark's results into a printed report and a list of missed targets.
 * ImprimirInforme writes each engine's version, then five sections in a fixed order: copy against
 * INSERT ... SELECT, memory growth, export and import, list loading, and distance. Any engine's
 * error comes last. Every section appends one line to fallidos for each target missed, and medians
 * are the figures compared against the targets, with the single runs printed beside them. The
 * whole report is built in a string and written to stdout at once.
 */
#include "bench/informe.h"

#include "bench/mediana.h"

#include <QTextStream>
#include <cstdio>

namespace {

// A list that loads in this time is well under a second for the operator.
constexpr double ListaObjetivoMs = 500;
// Through a relay of 5 ms round trip, work whose round trips grow with
// batches, never with rows, takes at most twice its time on this machine.
constexpr double DistanciaObjetivo = 2.0;
// Memory that grows by less than this per 1000 more rows, or by less than
// the engines' own caches in all (SQLite's page cache is 2 MiB by default),
// does not grow with the rows: holding them would cost hundreds of KiB per
// 1000 rows.
constexpr double CrecimientoPlanoKbPor1000 = 16;
// 2048 KiB is the 2 MiB cache size named above, in the same unit as the measured growth.
constexpr long long CrecimientoPlanoKb = 2048;

double Ms(double ns) {
    return ns / 1e6;
}

// Each run in ms with one decimal, separated by spaces: {1500000, 2340000} gives "1.5 2.3".
QString Tiempos(const std::vector<qint64>& ns) {
    QStringList partes;
    for (qint64 valor : ns) partes << QString::number(Ms(static_cast<double>(valor)), 'f', 1);
    return partes.join(u' ');
}

std::optional<long long> MayorCrecimiento(const std::vector<MedidaRonda>& rondas) {
    std::optional<long long> mayor;
    for (const MedidaRonda& ronda : rondas)
        if (const auto crecimiento = ronda.CrecimientoKb()) mayor = std::max(mayor.value_or(*crecimiento), *crecimiento);
    return mayor;
}

QString Mib(const std::optional<long long>& kb) {
    // Example: 3584 KiB prints as 3.5 MiB.
    return kb ? QStringLiteral("%1 MiB").arg(static_cast<double>(*kb) / 1024, 0, 'f', 1) : QStringLiteral("n/a");
}

void ImprimirCopias(QTextStream& salida, const std::vector<ResultadoMotor>& resultados, int rondas,
                    QStringList& fallidos) {
    salida << QStringLiteral("Structure copy: the program's copy (CopiarEstructura, scripted operator, progress "
                             "calls included)\nagainst the database's own INSERT ... SELECT of the same rows, five "
                             "tables in one transaction.\nMedian of %1 rounds, times in ms; \"cpu\" is the "
                             "benchmark process's own processor time\n(for PostgreSQL the server's work is not in "
                             "it).\n\n")
                  .arg(rondas);
    // Negative field widths left-align and positive ones right-align; the header uses the same
    // widths as the rows below, so the columns line up.
    salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9 | %10\n")
                  .arg(QStringLiteral("engine"), -9)
                  .arg(QStringLiteral("rows"), 7)
                  .arg(QStringLiteral("copy"), 9)
                  .arg(QStringLiteral("INSERT..SELECT"), 14)
                  .arg(QStringLiteral("ratio"), 6)
                  .arg(QStringLiteral("target"), 7)
                  .arg(QStringLiteral("copy cpu"), 9)
                  .arg(QStringLiteral("SQL cpu"), 8)
                  .arg(QStringLiteral("copy runs"), -22)
                  .arg(QStringLiteral("INSERT..SELECT runs"));
    for (const ResultadoMotor& motor : resultados) {
        const double objetivo = RazonObjetivo(motor.motor);
        for (const ResultadoMotor::Tamano& tamano : motor.tamanos) {
            std::vector<qint64> copia, sql, copiaCpu, sqlCpu;
            for (const MedidaRonda& ronda : tamano.rondas) {
                copia.push_back(ronda.copiaNs);
                sql.push_back(ronda.sqlNs);
                copiaCpu.push_back(ronda.copiaCpuNs);
                sqlCpu.push_back(ronda.sqlCpuNs);
            }
            // The SQL median is floored at 1 ns so that a zero time cannot divide by zero.
            // Example: a copy of 300 ms against SQL of 120 ms gives 2.50, which misses the 2.0
            // target of SQLite or MariaDB but meets PostgreSQL's 5.0.
            const double razon = Mediana(copia) / std::max(Mediana(sql), 1.0);
            const bool cumple = razon <= objetivo;
            if (!cumple)
                fallidos << QStringLiteral("%1, %2 rows: ratio %3 > %4")
                                .arg(NombreMotor(motor.motor))
                                .arg(tamano.hijas)
                                .arg(razon, 0, 'f', 2)
                                .arg(objetivo);
            salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9 | %10\n")
                          .arg(NombreMotor(motor.motor), -9)
                          .arg(tamano.hijas, 7)
                          .arg(Ms(Mediana(copia)), 9, 'f', 1)
                          .arg(Ms(Mediana(sql)), 14, 'f', 1)
                          .arg(razon, 6, 'f', 2)
                          .arg(QStringLiteral("<=%1 %2").arg(objetivo).arg(cumple ? QStringLiteral("ok") : QStringLiteral("NO")), 7)
                          .arg(Ms(Mediana(copiaCpu)), 9, 'f', 1)
                          .arg(Ms(Mediana(sqlCpu)), 8, 'f', 1)
                          .arg(Tiempos(copia), -22)
                          .arg(Tiempos(sql));
        }
    }
}

void ImprimirMemoria(QTextStream& salida, const std::vector<ResultadoMotor>& resultados, QStringList& fallidos) {
    salida << QStringLiteral("\nPeak memory growth of the copy, in a child process: peak resident set during the "
                             "copy\nminus the resident set right before it, the largest of the rounds.\n\n");
    for (const ResultadoMotor& motor : resultados) {
        if (motor.tamanos.empty()) continue;
        QStringList columnas;
        for (const ResultadoMotor::Tamano& tamano : motor.tamanos)
            columnas << QStringLiteral("%1 rows: %2").arg(tamano.hijas).arg(Mib(MayorCrecimiento(tamano.rondas)));
        QString veredicto;
        // The slope is taken only between the first and last sizes, and only when the last size
        // has more rows; otherwise no verdict is printed and nothing can fail.
        const ResultadoMotor::Tamano& menor = motor.tamanos.front();
        const ResultadoMotor::Tamano& mayor = motor.tamanos.back();
        const auto desde = MayorCrecimiento(menor.rondas), hasta = MayorCrecimiento(mayor.rondas);
        if (desde && hasta && mayor.hijas > menor.hijas) {
            // Example: a growth of 1200 KiB at 1000 rows and 1800 KiB at 101000 rows gives 600 *
            // 1000 / 100000 = 6 KiB per 1000 more rows, under 16, so the growth is flat.
            const double porMil = static_cast<double>(*hasta - *desde) * 1000 / static_cast<double>(mayor.hijas - menor.hijas);
            // Either test makes the growth flat: a small slope, or a total difference under 2048
            // KiB, which absorbs the engines' caches when the sizes are close.
            const bool plano = porMil < CrecimientoPlanoKbPor1000 || *hasta - *desde < CrecimientoPlanoKb;
            veredicto = QStringLiteral("  -> %1 KiB per 1000 more rows: %2")
                            .arg(porMil, 0, 'f', 1)
                            .arg(plano ? QStringLiteral("does not grow with the rows")
                                       : QStringLiteral("GROWS with the rows"));
            if (!plano) fallidos << QStringLiteral("%1: memory grows with the rows").arg(NombreMotor(motor.motor));
        }
        // If any round's peak was not measured from the start of the copy, the whole engine's line
        // is marked as peaks since process start.
        bool reiniciado = true;
        for (const ResultadoMotor::Tamano& tamano : motor.tamanos)
            for (const MedidaRonda& ronda : tamano.rondas) reiniciado = reiniciado && ronda.picoDeLaCopia;
        salida << QStringLiteral("%1 %2%3%4\n")
                      .arg(NombreMotor(motor.motor), -9)
                      .arg(columnas.join(QStringLiteral(", ")), veredicto,
                           reiniciado ? QString() : QStringLiteral(" (peak since process start)"));
    }
}

// Export and import of the same rows, each against the copy of the same round.
constexpr double IntercambioObjetivo = 1.5;
// 20 MiB expressed in KiB, the same unit as the growth fields.
constexpr long long IntercambioMemoriaKb = 20 * 1024;

// Same as MayorCrecimiento, but the optional field of MedidaRonda is chosen by pointer to member,
// for example &MedidaRonda::crecimientoExportaKb.
std::optional<long long> Mayor(const std::vector<MedidaRonda>& rondas, std::optional<long long> MedidaRonda::*campo) {
    std::optional<long long> mayor;
    for (const MedidaRonda& ronda : rondas)
        if (const auto valor = ronda.*campo) mayor = std::max(mayor.value_or(*valor), *valor);
    return mayor;
}

void ImprimirIntercambio(QTextStream& salida, const std::vector<ResultadoMotor>& resultados, QStringList& fallidos) {
    salida << QStringLiteral("\nExport and import: the interface written to a file (--export's work) and that file "
                             "written back\nunder a new name (--import's), against the program's copy of the same "
                             "rows; median times in ms.\nTargets: each at most %1 times the copy; each grows the "
                             "process by less than %2 MiB.\n\n")
                  .arg(IntercambioObjetivo)
                  .arg(IntercambioMemoriaKb / 1024);
    salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                  .arg(QStringLiteral("engine"), -9)
                  .arg(QStringLiteral("rows"), 7)
                  .arg(QStringLiteral("copy"), 9)
                  .arg(QStringLiteral("export"), 9)
                  .arg(QStringLiteral("ratio"), 6)
                  .arg(QStringLiteral("import"), 9)
                  .arg(QStringLiteral("ratio"), 6)
                  .arg(QStringLiteral("export mem"), 11)
                  .arg(QStringLiteral("import mem"), 11);
    for (const ResultadoMotor& motor : resultados) {
        for (const ResultadoMotor::Tamano& tamano : motor.tamanos) {
            std::vector<qint64> copia, exporta, importa;
            for (const MedidaRonda& ronda : tamano.rondas) {
                copia.push_back(ronda.copiaNs);
                exporta.push_back(ronda.exportaNs);
                importa.push_back(ronda.importaNs);
            }
            // Both ratios divide by the same copy median, floored at 1 ns. Example: a copy of 200
            // ms and an export of 260 ms give 1.30, within the 1.5 target.
            const double base = std::max(Mediana(copia), 1.0);
            const double razonExporta = Mediana(exporta) / base, razonImporta = Mediana(importa) / base;
            const auto memoriaExporta = Mayor(tamano.rondas, &MedidaRonda::crecimientoExportaKb);
            const auto memoriaImporta = Mayor(tamano.rondas, &MedidaRonda::crecimientoImportaKb);
            const auto fallar = [&](const QString& que) {
                fallidos << QStringLiteral("%1, %2 rows: %3").arg(NombreMotor(motor.motor)).arg(tamano.hijas).arg(que);
            };
            if (razonExporta > IntercambioObjetivo) fallar(QStringLiteral("export ratio %1 > %2").arg(razonExporta, 0, 'f', 2).arg(IntercambioObjetivo));
            if (razonImporta > IntercambioObjetivo) fallar(QStringLiteral("import ratio %1 > %2").arg(razonImporta, 0, 'f', 2).arg(IntercambioObjetivo));
            // A size without any measured memory growth raises no memory failure; its cell prints
            // n/a.
            if (memoriaExporta && *memoriaExporta >= IntercambioMemoriaKb) fallar(QStringLiteral("export grows by %1").arg(Mib(memoriaExporta)));
            if (memoriaImporta && *memoriaImporta >= IntercambioMemoriaKb) fallar(QStringLiteral("import grows by %1").arg(Mib(memoriaImporta)));
            salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                          .arg(NombreMotor(motor.motor), -9)
                          .arg(tamano.hijas, 7)
                          .arg(Ms(Mediana(copia)), 9, 'f', 1)
                          .arg(Ms(Mediana(exporta)), 9, 'f', 1)
                          .arg(razonExporta, 6, 'f', 2)
                          .arg(Ms(Mediana(importa)), 9, 'f', 1)
                          .arg(razonImporta, 6, 'f', 2)
                          .arg(Mib(memoriaExporta), 11)
                          .arg(Mib(memoriaImporta), 11);
        }
    }
}

void ImprimirLista(QTextStream& salida, const std::vector<ResultadoMotor>& resultados, QStringList& fallidos) {
    // The header is printed only before the first engine that has list timings, so a run without
    // any prints no section.
    bool encabezado = false;
    for (const ResultadoMotor& motor : resultados) {
        if (motor.listaNs.empty()) continue;
        if (!encabezado) {
            salida << QStringLiteral("\nLoading the list of interfaces (the window's Inicializa, offscreen, until "
                                     "painted), median of the loads:\n\n");
            encabezado = true;
        }
        const double mediana = Ms(Mediana(motor.listaNs));
        // The test is strictly below 500 ms, while the ratio targets also accept equality.
        const bool cumple = mediana < ListaObjetivoMs;
        if (!cumple)
            fallidos << QStringLiteral("%1: the list of %2 takes %3 ms")
                            .arg(NombreMotor(motor.motor))
                            .arg(motor.nombresLista)
                            .arg(mediana, 0, 'f', 1);
        salida << QStringLiteral("%1 %2 names: %3 ms (runs %4)  target < %5 ms: %6\n")
                      .arg(NombreMotor(motor.motor), -9)
                      .arg(motor.nombresLista)
                      .arg(mediana, 0, 'f', 1)
                      .arg(Tiempos(motor.listaNs))
                      .arg(ListaObjetivoMs)
                      .arg(cumple ? QStringLiteral("ok") : QStringLiteral("NO"));
    }
}

// One line of the distance table: a time straight to the server, the same
// through the relay, their ratio against the target.
void LineaDistancia(QTextStream& salida, const QString& motor, const QString& que, const std::vector<qint64>& cerca,
                    const std::vector<qint64>& lejos, QStringList& fallidos) {
    // Example: 40 ms near and 70 ms far give 1.75, within the 2.0 target.
    const double razon = Mediana(lejos) / std::max(Mediana(cerca), 1.0);
    const bool cumple = razon <= DistanciaObjetivo;
    if (!cumple) fallidos << QStringLiteral("%1, %2 through the relay: ratio %3 > %4").arg(motor, que).arg(razon, 0, 'f', 2).arg(DistanciaObjetivo);
    salida << QStringLiteral("%1 %2 %3 %4 %5 %6  %7 | %8\n")
                  .arg(motor, -9)
                  .arg(que, -18)
                  .arg(Ms(Mediana(cerca)), 9, 'f', 1)
                  .arg(Ms(Mediana(lejos)), 9, 'f', 1)
                  .arg(razon, 6, 'f', 2)
                  .arg(QStringLiteral("<=%1 %2").arg(DistanciaObjetivo).arg(cumple ? QStringLiteral("ok") : QStringLiteral("NO")), 7)
                  .arg(Tiempos(cerca), -22)
                  .arg(Tiempos(lejos));
}

void ImprimirDistancia(QTextStream& salida, const std::vector<ResultadoMotor>& resultados, QStringList& fallidos) {
    bool encabezado = false;
    for (const ResultadoMotor& motor : resultados) {
        for (const ResultadoMotor::Tamano& tamano : motor.tamanos) {
            // Only sizes measured through the relay appear. Near times are this size's own copy
            // rounds, and far times come from the copy rounds through the relay.
            if (!tamano.distancia) continue;
            if (!encabezado) {
                salida << QStringLiteral("\nDistance: the same work straight to the server on this machine (near) "
                                         "and through a\nloopback relay that adds %1 ms each way (far), median "
                                         "times in ms. \"--list\" is the\nwhole program started with --list "
                                         "(start-up and connection included).\n\n")
                              .arg(DemoraIdaMs);
                salida << QStringLiteral("%1 %2 %3 %4 %5 %6  %7 | %8\n")
                              .arg(QStringLiteral("engine"), -9)
                              .arg(QStringLiteral("what"), -18)
                              .arg(QStringLiteral("near"), 9)
                              .arg(QStringLiteral("far"), 9)
                              .arg(QStringLiteral("ratio"), 6)
                              .arg(QStringLiteral("target"), 7)
                              .arg(QStringLiteral("near runs"), -22)
                              .arg(QStringLiteral("far runs"));
                encabezado = true;
            }
            std::vector<qint64> cerca, lejos;
            for (const MedidaRonda& ronda : tamano.rondas) cerca.push_back(ronda.copiaNs);
            for (const MedidaRonda& ronda : tamano.distancia->copiaLejos) lejos.push_back(ronda.copiaNs);
            const QString nombre = NombreMotor(motor.motor);
            LineaDistancia(salida, nombre, QStringLiteral("copy %1 rows").arg(tamano.hijas), cerca, lejos, fallidos);
            // The --list timings come with each size's distance measurement, so a --list line is
            // printed for every size that has one.
            LineaDistancia(salida, nombre, QStringLiteral("--list"), tamano.distancia->listaCercaNs,
                           tamano.distancia->listaLejosNs, fallidos);
        }
    }
}

}  // namespace

// PostgreSQL's copy may take up to 5 times the INSERT ... SELECT; SQLite and MariaDB may take 2
// times.
double RazonObjetivo(MotorBench motor) {
    return motor == MotorBench::Postgres ? 5.0 : 2.0;
}

QStringList ImprimirInforme(const std::vector<ResultadoMotor>& resultados, int rondas) {
    QStringList fallidos;
    QString texto;
    QTextStream salida(&texto);
    for (const ResultadoMotor& motor : resultados)
        salida << QStringLiteral("%1 %2\n").arg(NombreMotor(motor.motor), -9).arg(motor.version);
    salida << u'\n';
    ImprimirCopias(salida, resultados, rondas, fallidos);
    ImprimirMemoria(salida, resultados, fallidos);
    ImprimirIntercambio(salida, resultados, fallidos);
    ImprimirLista(salida, resultados, fallidos);
    ImprimirDistancia(salida, resultados, fallidos);
    // Errors come after every section, so an engine that stopped still shows whatever it measured
    // before stopping.
    for (const ResultadoMotor& motor : resultados)
        if (!motor.error.isEmpty())
            salida << QStringLiteral("\n%1: measurements stopped: %2\n").arg(NombreMotor(motor.motor), motor.error);
    salida.flush();
    // The report is converted to UTF-8 and written in one piece, then flushed so the whole report
    // is out before the list of failures is returned.
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return fallidos;
}
