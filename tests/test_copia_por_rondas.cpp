// A copy larger than what one round trip to the server carries, read and
// written in several rounds, with a refused row in a later round: every
// other row arrives, in order, whatever the engine.

#include "copy/copia_estructura.h"
#include "framework/perfil_odbc_postgres.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

namespace {

// Several full rounds and part of another, of reading and of writing alike.
constexpr int FilasPorTabla = 3 * FilasPorRondaPostgres + 7;
static_assert(FilasPorTabla > FilasPorLotePostgres + 1234 + 1, "the refused row lies in a later batch");

class CopiaPorRondas : public PruebaInterfaces {
protected:
    OperadorGuionado operador;
};

TEST_P(CopiaPorRondas, EveryRowOfEveryRoundArrives) {
    SembrarGrande(QStringLiteral("GRANDE"), FilasPorTabla);

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("GRANDE"), QStringLiteral("COPIA"), SiExisteNombre::Preguntar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{1, FilasPorTabla, FilasPorTabla, FilasPorTabla, FilasPorTabla}));
    EsperarCopiaIgual(QStringLiteral("GRANDE"), QStringLiteral("COPIA"));
}

TEST_P(CopiaPorRondas, ARefusedRowInALaterRoundIsTheOnlyOneMissing) {
    SembrarGrande(QStringLiteral("GRANDE"), FilasPorTabla);
    const int rechazada = FilasPorLotePostgres + 1234;
    RechazarDetalle(QStringLiteral("CAMPO_%1").arg(rechazada));
    operador.respuestasError = {Respuesta::Omitir};

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("GRANDE"), QStringLiteral("COPIA"), SiExisteNombre::Preguntar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(resultado.copiadas,
              (std::array<long long, 5>{1, FilasPorTabla - 1, FilasPorTabla, FilasPorTabla, FilasPorTabla}));
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"),
                     QStringLiteral("INTERFACE='COPIA' AND CAMPO='CAMPO_%1'").arg(rechazada)),
              0);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE='COPIA'")), FilasPorTabla - 1);
    // The rows on either side of the refused one, in the same round.
    for (const int orden : {rechazada - 1, rechazada + 1, FilasPorTabla})
        EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"),
                         QStringLiteral("INTERFACE='COPIA' AND ORDEN=%1").arg(orden)),
                  1)
            << orden;
}

INSTANTIAR_EN_MOTORES(CopiaPorRondas);

}  // namespace
