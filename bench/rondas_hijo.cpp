#include "bench/rondas_hijo.h"

#include "bench/cronometro.h"
#include "bench/esquema_bench.h"
#include "bench/medida_ronda.h"
#include "bench/memoria_proceso.h"
#include "bench/operador_bench.h"
#include "copy/copia_estructura.h"

#include <QStringList>
#include <cstdio>
#include <stdexcept>

namespace {

QString Texto(const std::array<long long, 5>& filas) {
    QStringList partes;
    for (long long n : filas) partes << QString::number(n);
    return partes.join(u'/');
}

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
    for (std::size_t t = 1; t < esperadas.size(); ++t) hijas += esperadas[t];
    if (operador.avances != hijas)
        throw std::runtime_error(QStringLiteral("the progress window got %1 texts for %2 child rows")
                                     .arg(operador.avances)
                                     .arg(hijas)
                                     .toStdString());
    return medida;
}

}  // namespace

void EjecutarRondas(MotorBench motor, long long hijas, const QString& destino, int rondas) {
    ConectarBench(motor, destino);
    const EsquemaBench esquema(motor);
    const std::array<long long, 5> esperadas = EsquemaBench::FilasPorTabla(hijas);
    ExigirFilas(esperadas, esquema.Contar(InterfaceOrigen), QStringLiteral("source interface"));
    esquema.Borrar(InterfaceCopia);

    OperadorBench operador;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        MedidaRonda medida = CopiarConPrograma(esquema, operador, esperadas);
        esquema.Borrar(InterfaceCopia);

        const Cronometro cronometro;
        esquema.CopiarConSql(InterfaceOrigen, InterfaceCopia);
        medida.sqlNs = cronometro.Ns();
        medida.sqlCpuNs = cronometro.CpuNs();
        ExigirFilas(esperadas, esquema.Contar(InterfaceCopia), QStringLiteral("rows INSERT ... SELECT stored"));
        esquema.Borrar(InterfaceCopia);

        std::printf("%s\n", qPrintable(medida.ComoLinea()));
        std::fflush(stdout);
    }
}
