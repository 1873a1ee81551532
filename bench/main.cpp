// utlbench: how fast the structure copy is against the database's own
// INSERT ... SELECT, how much memory it takes, and how fast the list of
// interfaces loads, on SQLite and on PostgreSQL and MariaDB over ODBC.
//
//   utlbench [--rows 10000,100000] [--rounds 3] [--list 100000] [--engines sqlite,postgres,mariadb]
//
// PostgreSQL is measured on the ODBC data source named by UTL_TEST_PG_DSN
// (user UTL_TEST_PG_USER, password UTL_TEST_PG_PASSWORD); without it, it is
// skipped with a note. Each size's copies run in a child process (the same
// executable with --one), so its memory readings concern the copy alone.

#include "bench/informe.h"
#include "bench/maquina.h"
#include "bench/medicion_motor.h"
#include "bench/opciones_bench.h"
#include "bench/proceso_hijo.h"
#include "bench/rondas_hijo.h"
#include "framework/obj_datos.h"
#include "framework/unico.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

const char* const Uso =
    "usage: utlbench [--rows 10000,100000] [--rounds 3] [--list 100000] [--engines sqlite,postgres,mariadb]\n"
    "                [--distance on|off]\n"
    "  --rows     child rows of the copied interface, one measurement per value\n"
    "  --rounds   rounds per measurement; the table shows their median\n"
    "  --list     interfaces in the list whose loading is timed (0: none)\n"
    "  --engines  sqlite, postgres, mariadb (PostgreSQL needs UTL_TEST_PG_DSN, UTL_TEST_PG_USER,\n"
    "             UTL_TEST_PG_PASSWORD; MariaDB UTL_TEST_MARIA_DSN, UTL_TEST_MARIA_USER, UTL_TEST_MARIA_PASSWORD)\n"
    "  --distance on|off: also time the copy and `utlinterf --list` through a loopback relay that adds\n"
    "             2.5 ms each way (ODBC engines; on by default)\n";

// Releases the program's data object while Qt SQL still exists: left to the
// end of the process, its destructor would reach Qt SQL's registry of
// connections after that registry is gone.
struct LiberarDatosAlSalir {
    ~LiberarDatosAlSalir() { Unico<ClsDatos>::Sustituir(nullptr); }
};

int Hijo(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    const LiberarDatosAlSalir liberar;
    const QStringList argumentos = QCoreApplication::arguments();
    const std::optional<MotorBench> motor = MotorDeNombre(argumentos.value(2));
    bool filasValidas = false, rondasValidas = false;
    const long long hijas = argumentos.value(3).toLongLong(&filasValidas);
    const int rondas = argumentos.value(5).toInt(&rondasValidas);
    if (argumentos.size() != 6 || !motor || !filasValidas || !rondasValidas || rondas < 1) {
        std::fprintf(stderr, "usage: utlbench --one sqlite|postgres <child rows> <database> <rounds>\n");
        return 2;
    }
    try {
        EjecutarRondas(*motor, hijas, argumentos.value(4), rondas);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "utlbench --one: %s\n", error.what());
        return 1;
    }
    return 0;
}

int Principal(int argc, char** argv) {
    // The list is loaded into the real window, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const LiberarDatosAlSalir liberar;
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.contains(QStringLiteral("--help"))) {
        std::printf("%s", Uso);
        return 0;
    }
    QString error;
    const std::optional<OpcionesBench> opciones = OpcionesBench::Leer(argumentos, error);
    if (!opciones) {
        std::fprintf(stderr, "utlbench: %s\n%s", qPrintable(error), Uso);
        return 2;
    }
    std::printf("%s\n", qPrintable(LineaMaquina()));
    std::fflush(stdout);

    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        std::fprintf(stderr, "utlbench: no temporary folder\n");
        return 1;
    }
    std::vector<ResultadoMotor> resultados;
    QStringList notas;
    for (MotorBench motor : opciones->motores) {
        QString destino = QDir(carpeta.path()).filePath(QStringLiteral("bench.db"));
        if (motor != MotorBench::Sqlite) {
            const char* variable = VariablesDe(motor).dsn;
            destino = qEnvironmentVariable(variable);
            if (destino.isEmpty()) {
                notas << QStringLiteral("%1: skipped, %2 is not set (scripts/bench.sh starts a server)")
                             .arg(NombreMotor(motor), QLatin1String(variable));
                continue;
            }
        }
        resultados.push_back(MedirMotor(motor, destino, *opciones));
    }

    std::printf("\n");
    const QStringList fallidos = ImprimirInforme(resultados, opciones->rondas);
    for (const QString& nota : notas) std::printf("\nnote: %s\n", qPrintable(nota));
    std::printf("\n%s\n", qPrintable(LineaMaquina()));
    if (fallidos.isEmpty())
        std::printf("All targets met.\n");
    else
        std::printf("Targets missed:\n  %s\n", qPrintable(fallidos.join(QStringLiteral("\n  "))));

    for (const ResultadoMotor& resultado : resultados)
        if (!resultado.error.isEmpty()) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == ArgumentoHijo) return Hijo(argc, argv);
    return Principal(argc, argv);
}
