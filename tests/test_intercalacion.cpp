// Interface names compare as the database compares them: the system's own
// SQL comparison (LTRIM(RTRIM(key)) = name) under the database's collation.
// MariaDB's default utf8mb4_general_ci ignores case, accents and trailing
// blanks, so there 'ventas' and 'VÉNTAS' are the interface 'VENTAS'; SQLite
// and PostgreSQL compare them exactly.

#include "copy/copia_estructura.h"
#include "framework/operador.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

namespace {

const QString Existente = QStringLiteral("VENTAS");
const QString Origen = QStringLiteral("ORIGEN");

class Intercalacion : public PruebaInterfaces {
protected:
    OperadorGuionado operador;
    bool LaBaseIgnoraMayusculasYAcentos() const { return motor() == Motor::MariaDb; }
};

TEST_P(Intercalacion, UnNombreQueLaBaseTomaPorOtroPideReemplazarlo) {
    Sembrar(Existente, 2);
    Sembrar(Origen, 3);
    for (const QString& nuevo : {QStringLiteral("ventas"), QStringLiteral("VÉNTAS"), QStringLiteral("Ventas")}) {
        SCOPED_TRACE(nuevo.toStdString());
        operador.eventos.clear();
        operador.respuestasMsgBox = {Respuesta::No};

        const ResultadoCopia resultado = CopiarEstructura(Origen, nuevo, SiExisteNombre::Preguntar);

        const QStringList preguntas = operador.Eventos(QStringLiteral("MsgBox 36"));
        if (LaBaseIgnoraMayusculasYAcentos()) {
            // The existing interface is the one the copy would replace.
            EXPECT_EQ(preguntas.size(), 1);
            EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::ReemplazoRechazado);
            EXPECT_EQ(CuantasEnTotal(Existente), 1 + 4 * 2);
        } else {
            EXPECT_TRUE(preguntas.isEmpty()) << preguntas.join('\n').toStdString();
            EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
            EXPECT_EQ(Cuantas(0, nuevo), 1);
            BorrarInterface(nuevo);
        }
    }
}

// Answered Yes, the replace deletes every row the database takes for the
// name, whatever their spelling, and the copy keeps the spelling typed.
class IntercalacionSinMayusculasNiAcentos : public Intercalacion {};

TEST_P(IntercalacionSinMayusculasNiAcentos, ReemplazarBorraLoQueLaBaseTomaPorElMismoNombre) {
    Sembrar(Existente, 2);
    Sembrar(QStringLiteral("VÉNTAS "), 1);
    Sembrar(Origen, 3);
    operador.respuestasMsgBox = {Respuesta::Si};

    const ResultadoCopia resultado = CopiarEstructura(Origen, QStringLiteral("ventas"), SiExisteNombre::Preguntar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM V_TA_INTERFACES")).toLongLong(), 2);  // ORIGEN, ventas
    EXPECT_EQ(Escalar(QStringLiteral("SELECT NOMBRE FROM V_TA_INTERFACES WHERE NOMBRE <> ?"), {Origen}).toString(),
              QStringLiteral("ventas"));
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("ventas")), 1 + 4 * 3);
}

INSTANTIAR_EN_MOTORES(Intercalacion);
INSTANTIATE_TEST_SUITE_P(Motores, IntercalacionSinMayusculasNiAcentos, ::testing::Values(Motor::MariaDb), NombreMotor);

}  // namespace
