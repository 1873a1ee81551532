// Savepoints set and released one after another, as the copy does around
// each batch of rows: each batch stands or falls alone, and a commit after
// the transaction was spoilt never reports success with nothing stored.

#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/motor_datos.h"
#include "framework/obj_datos.h"
#include "support/base_prueba.h"

namespace {

const QString Marca = QStringLiteral("utl_prueba");
const QString Insercion = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)");

class PuntosGuardadoSeguidos : public PruebaConBase {};

TEST_P(PuntosGuardadoSeguidos, EachBatchIsKeptOrUndoneAlone) {
    Conexion& conexion = ObjDatos().ConexionAbierta();
    conexion.IniciarTransaccion();
    for (int lote = 0; lote < 5; ++lote) {
        conexion.Motor().PonerPuntoGuardado(Marca);
        conexion.Ejecutar(Insercion, {QStringLiteral("lote%1").arg(lote), QStringLiteral("1")});
        if (lote == 1 || lote == 3) conexion.Motor().VolverAPuntoGuardado(Marca);
        conexion.Motor().LiberarPuntoGuardado(Marca);
    }
    conexion.ConfirmarTransaccion();
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 3);
    for (const char* clave : {"lote0", "lote2", "lote4"})
        EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = ?"), {QString::fromLatin1(clave)}), 1)
            << clave;
}

// A savepoint set after a released one may reach the server only with the
// next statement: rolled back to before any statement ran under it, or with
// a read opened under it, it still undoes exactly what came after it.
TEST_P(PuntosGuardadoSeguidos, ASavepointUndoesWhatCameAfterItWhateverRanUnderIt) {
    Conexion& conexion = ObjDatos().ConexionAbierta();
    MotorDatos& motor = conexion.Motor();
    conexion.IniciarTransaccion();
    motor.PonerPuntoGuardado(Marca);
    conexion.Ejecutar(Insercion, {QStringLiteral("primera"), QStringLiteral("1")});
    motor.LiberarPuntoGuardado(Marca);
    // Nothing under it.
    motor.PonerPuntoGuardado(Marca);
    motor.VolverAPuntoGuardado(Marca);
    motor.LiberarPuntoGuardado(Marca);
    // A read under it, then a row.
    motor.PonerPuntoGuardado(Marca);
    {
        const std::unique_ptr<Cursor> lectura =
            conexion.AbrirCursor(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = ?"),
                                 {QStringLiteral("primera")});
        ASSERT_TRUE(lectura->Siguiente());
        EXPECT_EQ(lectura->Valor(0).toString(), QStringLiteral("primera"));
    }
    conexion.Ejecutar(Insercion, {QStringLiteral("deshecha"), QStringLiteral("1")});
    motor.VolverAPuntoGuardado(Marca);
    motor.LiberarPuntoGuardado(Marca);
    // A row kept after all that.
    motor.PonerPuntoGuardado(Marca);
    conexion.Ejecutar(Insercion, {QStringLiteral("ultima"), QStringLiteral("1")});
    motor.LiberarPuntoGuardado(Marca);
    conexion.ConfirmarTransaccion();
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 2);
    for (const char* clave : {"primera", "ultima"})
        EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = ?"), {QString::fromLatin1(clave)}), 1)
            << clave;
}

// A refused statement outside every savepoint spoils a PostgreSQL
// transaction, and its driver then reports the commit as a success: the
// program must find out before committing.
TEST_P(PuntosGuardadoSeguidos, ACommitAfterASpoiltTransactionIsNeverASilentLoss) {
    Conexion& conexion = ObjDatos().ConexionAbierta();
    conexion.IniciarTransaccion();
    conexion.Motor().PonerPuntoGuardado(Marca);
    conexion.Ejecutar(Insercion, {QStringLiteral("antes"), QStringLiteral("1")});
    conexion.Motor().LiberarPuntoGuardado(Marca);
    EXPECT_THROW(conexion.Ejecutar(QStringLiteral("INSERT INTO utl_tabla_que_no_existe (A) VALUES (1)")), ErrorSistema);
    bool perdida = false;
    try {
        conexion.ConfirmarTransaccion();
    } catch (const TransaccionPerdida&) {
        perdida = true;
    }
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = 'antes'")), perdida ? 0 : 1);
    if (EsPostgres()) EXPECT_TRUE(perdida);
}

INSTANTIAR_EN_MOTORES(PuntosGuardadoSeguidos);

}  // namespace
