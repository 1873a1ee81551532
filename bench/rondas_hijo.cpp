/*
 * Performs the rounds a child process was started for. Each round copies InterfaceOrigen three
 * ways in turn: the program's copy, an export to a file with its import, and the database's own
 * SQL copy. It times each one, checks that every table holds the expected rows, and deletes
 * InterfaceCopia before the next. One OperadorBench stays installed for all rounds and is reset
 * before each measured step, so its counters and texts describe only that step.
 */
#include "bench/rondas_hijo.h"

#include "bench/cronometro.h"
#include "bench/esquema_bench.h"
#include "bench/medida_ronda.h"
#include "bench/memoria_proceso.h"
#include "bench/operador_bench.h"
#include "copy/copia_estructura.h"
#include "copy/escritura_interface.h"
#include "transfer/exportar_interface.h"
#include "transfer/importar_interface.h"
#include "transfer/lector_intercambio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QStringList>
#include <cstdio>
#include <stdexcept>

namespace {

// Joins the five counts with slashes: {1, 2, 3, 4, 5} gives "1/2/3/4/5".
QString Texto(const std::array<long long, 5>& filas) {
    QStringList partes;
    for (long long n : filas) partes << QString::number(n);
    return partes.join(u'/');
}

// All five tables must match; the message names the step in `que` and shows both lists of counts.
void ExigirFilas(const std::array<long long, 5>& esperadas, const std::array<long long, 5>& halladas,
                 const QString& que) {
    if (esperadas != halladas)
        throw std::runtime_error(
            QStringLiteral("%1: expected %2 rows per table, found %3").arg(que, Texto(esperadas), Texto(halladas))
                .toStdString());
}

// The program's copy, timed, with the memory it took.
MedidaRonda CopiarConPrograma(const EsquemaBench& esquema, OperadorBench& operador,
                              const std::array<long long, 5>& esperadas) {
    MedidaRonda medida;
    operador.Reiniciar();
    // Memory is sampled before the clock starts, so the readings are not part of the timed copy.
    medida.picoDeLaCopia = memoria_proceso::ReiniciarPico();
    medida.residenteKb = memoria_proceso::ResidenteKb();

    const Cronometro cronometro;
    const ResultadoCopia resultado = CopiarEstructura(InterfaceOrigen, InterfaceCopia, SiExisteNombre::Preguntar);
    medida.copiaNs = cronometro.Ns();
    medida.copiaCpuNs = cronometro.CpuNs();
    medida.picoKb = memoria_proceso::PicoKb();

    if (resultado.fin != ResultadoCopia::Fin::Copiada)
        throw std::runtime_error(QStringLiteral("the copy did not complete: %1")
                                     .arg(operador.errores.join(u'\n') + operador.mensajes.join(u'\n'))
                                     .toStdString());
    const std::array<long long, 5> copiadas{resultado.copiadas[0], resultado.copiadas[1], resultado.copiadas[2],
                                            resultado.copiadas[3], resultado.copiadas[4]};
    ExigirFilas(esperadas, copiadas, QStringLiteral("rows the copy reports"));
    ExigirFilas(esperadas, esquema.Contar(InterfaceCopia), QStringLiteral("rows the copy stored"));
    long long hijas = 0;
    // One progress text is expected per child row, the rows of every table after the first. Counts
    // of {1, 10, 20, 30, 40} expect 100 calls of ProgresoAvanzar.
    for (std::size_t t = 1; t < esperadas.size(); ++t) hijas += esperadas[t];
    if (operador.avances != hijas)
        throw std::runtime_error(QStringLiteral("the progress window got %1 texts for %2 child rows")
                                     .arg(operador.avances)
                                     .arg(hijas)
                                     .toStdString());
    return medida;
}

// The growth of the resident set while `trabajo` runs, and its time.
template <typename Trabajo>
qint64 Medir(Trabajo&& trabajo, std::optional<long long>& crecimientoKb) {
    memoria_proceso::ReiniciarPico();
    const std::optional<long long> antes = memoria_proceso::ResidenteKb();
    const Cronometro cronometro;
    trabajo();
    const qint64 ns = cronometro.Ns();
    const std::optional<long long> pico = memoria_proceso::PicoKb();
    // The growth stays unset when either reading is unavailable; only the wall time is returned.
    if (antes && pico) crecimientoKb = *pico - *antes;
    return ns;
}

// The program's export of the source to a file and its import under the
// copy's name, each timed with the memory it took.
void ExportarEImportar(const EsquemaBench& esquema, OperadorBench& operador, const std::array<long long, 5>& esperadas,
                       const QString& archivo, MedidaRonda& medida) {
    medida.exportaNs = Medir(
        [&] {
            QFile salida(archivo);
            if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the file");
            const ResultadoExportacion resultado = ExportarInterface(InterfaceOrigen, salida);
            if (resultado.fin != ResultadoExportacion::Fin::Exportada) throw std::runtime_error("the export did not complete");
            ExigirFilas(esperadas, resultado.filas, QStringLiteral("rows the export wrote"));
        },
        medida.crecimientoExportaKb);

    // Reset here so that a failed import reports only the import's own errors and messages.
    operador.Reiniciar();
    medida.importaNs = Medir(
        [&] {
            QFile entrada(archivo);
            if (!entrada.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the file");
            LectorIntercambio lector(entrada);
            // The copy was deleted just before this step, so the name is free when the import
            // starts.
            const ResultadoCopia resultado = ImportarInterface(lector, InterfaceCopia, SiExisteNombre::Rechazar);
            if (resultado.fin != ResultadoCopia::Fin::Copiada)
                throw std::runtime_error(QStringLiteral("the import did not complete: %1")
                                             .arg(operador.errores.join(u'\n') + operador.mensajes.join(u'\n'))
                                             .toStdString());
        },
        medida.crecimientoImportaKb);
    // Counted after Medir returns, so counting is not part of the import's time.
    ExigirFilas(esperadas, esquema.Contar(InterfaceCopia), QStringLiteral("rows the import stored"));
}

}  // namespace

void EjecutarRondas(MotorBench motor, long long hijas, const QString& destino, int rondas) {
    ConectarBench(motor, destino);
    const EsquemaBench esquema(motor);
    const std::array<long long, 5> esperadas = EsquemaBench::FilasPorTabla(hijas);
    ExigirFilas(esperadas, esquema.Contar(InterfaceOrigen), QStringLiteral("source interface"));
    // Removes a copy left by an earlier run, so the first round starts from the same state as the
    // others.
    esquema.Borrar(InterfaceCopia);

    OperadorBench operador;
    // The folder and the exchange file in it are removed when `carpeta` goes out of scope. The
    // file is truncated and rewritten each round.
    const QTemporaryDir carpeta;
    if (!carpeta.isValid()) throw std::runtime_error("no temporary folder");
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("interface.jsonl"));
    for (int ronda = 0; ronda < rondas; ++ronda) {
        MedidaRonda medida = CopiarConPrograma(esquema, operador, esperadas);
        esquema.Borrar(InterfaceCopia);

        ExportarEImportar(esquema, operador, esperadas, archivo, medida);
        esquema.Borrar(InterfaceCopia);

        const Cronometro cronometro;
        esquema.CopiarConSql(InterfaceOrigen, InterfaceCopia);
        medida.sqlNs = cronometro.Ns();
        medida.sqlCpuNs = cronometro.CpuNs();
        ExigirFilas(esperadas, esquema.Contar(InterfaceCopia), QStringLiteral("rows INSERT ... SELECT stored"));
        esquema.Borrar(InterfaceCopia);

        // Flushed at once, so each round's line is already in the output if a later round throws.
        std::printf("%s\n", qPrintable(medida.ComoLinea()));
        std::fflush(stdout);
    }
}
