#include "copy/copia_estructura.h"
#include "copy/mensajes_copia.h"
#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/operador.h"
#include "framework/transaccion.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

class Transacciones : public PruebaInterfaces {
protected:
    OperadorGuionado operador;
};

TEST_P(Transacciones, GuardRollsBackUnlessConfirmed) {
    {
        Transaccion transaccion(ObjDatos().ConexionAbierta());
        Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', '1')"));
    }
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 0);
    {
        Transaccion transaccion(ObjDatos().ConexionAbierta());
        Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('B', '2')"));
        transaccion.Confirmar();
    }
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 1);
}

TEST_P(Transacciones, ATransactionEndedBehindTheProgramsBackIsReportedAtTheCommit) {
    Conexion& conexion = ObjDatos().ConexionAbierta();
    Transaccion transaccion(conexion);
    Sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', '1')"));
    // What a driver does at some rollback levels, or the engine after some errors.
    ASSERT_NO_THROW(conexion.Ejecutar(QStringLiteral("ROLLBACK")));
    EXPECT_THROW(transaccion.Confirmar(), TransaccionPerdida);
}

// A failure that makes the engine roll back the whole transaction must end
// the copy with the error, never with the success message, and leave no
// row of the copy behind even when the operator answers "ignore".
TEST_P(Transacciones, CopyWhoseTransactionIsRolledBackByTheEngineReportsFailure) {
    Sembrar(QStringLiteral("VENTAS"), 6);
    const QStringList antes = TodoElContenido();
    switch (motor()) {
    case Motor::Sqlite:
        Sql(QStringLiteral("CREATE TRIGGER utl_deshace BEFORE INSERT ON V_TA_INTERFACES_DETALLE "
                           "WHEN NEW.CAMPO = 'CAMPO_3' BEGIN SELECT RAISE(ROLLBACK, 'transacción deshecha'); END"));
        break;
    case Motor::Postgres:
        // The server ends the session's transaction: the closest a test can
        // come to a driver that rolls back behind the program's back.
        Sql(QStringLiteral("CREATE OR REPLACE FUNCTION utl_deshace() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.campo = 'CAMPO_3' THEN RAISE EXCEPTION 'transacción deshecha'; END IF; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql"));
        Sql(QStringLiteral("CREATE TRIGGER utl_deshace BEFORE INSERT ON V_TA_INTERFACES_DETALLE "
                           "FOR EACH ROW EXECUTE FUNCTION utl_deshace()"));
        break;
    case Motor::MariaDb:
        Sql(QStringLiteral("CREATE TRIGGER utl_deshace BEFORE INSERT ON V_TA_INTERFACES_DETALLE FOR EACH ROW "
                           "IF BINARY NEW.CAMPO = 'CAMPO_3' THEN "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'transacción deshecha'; END IF"));
        break;
    }
    operador.respuestasError = {Respuesta::Omitir, Respuesta::Omitir, Respuesta::Omitir};

    const ResultadoCopia resultado = CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));

    if (EsSqlite()) {
        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
        EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("NUEVA")), 0);
        Sql(QStringLiteral("DROP TRIGGER utl_deshace"));
        EXPECT_EQ(TodoElContenido(), antes);
    } else {
        // PostgreSQL keeps the transaction through the savepoint, and
        // MariaDB undoes only the failed statement: ignore skips exactly the
        // refused row.
        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("NUEVA")), 1 + 5 + 6 * 3);
    }
}

INSTANTIAR_EN_MOTORES(Transacciones);

// psqlODBC's rollback level, a setting of each data source, changes what a
// failed statement does to the transaction. Retry, ignore and abort must
// behave the same at every level.
class NivelesDeDeshacer : public PruebaInterfaces {
protected:
    OperadorGuionado operador;

    void SetUp() override {
        PruebaInterfaces::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
    }

    static constexpr const char* Niveles[] = {"UTL_TEST_PG_DSN_RB0", "UTL_TEST_PG_DSN_RB1", "UTL_TEST_PG_DSN_RB2"};

    void Preparar(const char* nivel) {
        ConectarServidor(nivel);
        CrearEsquema();
        Sembrar(QStringLiteral("VENTAS"), 6);
        Sembrar(QStringLiteral("DESTINO"), 2);
        RechazarDetalle(QStringLiteral("CAMPO_4"));
        operador.eventos.clear();
        operador.respuestasMsgBox = {Respuesta::Si};
    }
};

TEST_P(NivelesDeDeshacer, IgnoreSkipsExactlyTheFailedRowAtEveryLevel) {
    for (const char* nivel : Niveles) {
        SCOPED_TRACE(nivel);
        Preparar(nivel);
        operador.respuestasError = {Respuesta::Omitir};
        const ResultadoCopia resultado = CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"));
        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
        EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{1, 5, 6, 6, 6}));
        EXPECT_EQ(Cuantas(1, QStringLiteral("DESTINO")), 5);
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("DESTINO")), 1 + 5 + 18);
        EXPECT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);
    }
}

TEST_P(NivelesDeDeshacer, AbortLeavesTheReplacedInterfaceIntactAtEveryLevel) {
    for (const char* nivel : Niveles) {
        SCOPED_TRACE(nivel);
        Preparar(nivel);
        const QStringList antes = TodoElContenido();
        operador.respuestasError = {Respuesta::Anular};
        EXPECT_EQ(CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO")).fin,
                  ResultadoCopia::Fin::Anulada);
        EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
        EXPECT_EQ(TodoElContenido(), antes);
    }
}

TEST_P(NivelesDeDeshacer, RetryAfterTheCauseIsRemovedCopiesEverythingAtEveryLevel) {
    for (const char* nivel : Niveles) {
        SCOPED_TRACE(nivel);
        Preparar(nivel);
        operador.respuestasError = {Respuesta::Reintentar};
        operador.alMostrarError = [this] { AceptarDetalle(); };
        EXPECT_EQ(CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO")).fin,
                  ResultadoCopia::Fin::Copiada);
        EXPECT_EQ(Contenido(1, QStringLiteral("DESTINO")), Contenido(1, QStringLiteral("VENTAS"), true));
        operador.alMostrarError = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, NivelesDeDeshacer, ::testing::Values(Motor::Postgres), NombreMotor);

}  // namespace

namespace {

// Another program holds a lock the copy's first write needs (SQLite: the
// database's write lock; PostgreSQL: the header table in exclusive mode;
// MariaDB: every row and gap of the header table, by a locking read): the
// copy waits as long as the command time-out allows, not the server's own
// limit (MariaDB: 50 s), reports the lock, and a retry after the other
// writer has finished copies everything.
class Bloqueo : public PruebaInterfaces {
protected:
    OperadorGuionado operador;

    void TearDown() override {
        QSqlDatabase::removeDatabase(QStringLiteral("otro"));
        PruebaInterfaces::TearDown();
    }

    // The other writer's connection, holding its lock in an open transaction.
    QSqlDatabase Bloquear() {
        QSqlDatabase otro =
            QSqlDatabase::addDatabase(EsSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), QStringLiteral("otro"));
        if (EsSqlite()) {
            otro.setDatabaseName(archivoSqlite);
        } else {
            otro.setDatabaseName(qEnvironmentVariable(Servidor(motor()).variableDsn));
            otro.setUserName(UsuarioServidor());
            otro.setPassword(ClaveServidor());
        }
        EXPECT_TRUE(otro.open()) << otro.lastError().text().toStdString();
        QSqlQuery bloqueo(otro);
        const auto ejecutar = [&](const QString& sql) {
            EXPECT_TRUE(bloqueo.exec(sql)) << sql.toStdString() << ": " << bloqueo.lastError().text().toStdString();
        };
        switch (motor()) {
        case Motor::Sqlite: ejecutar(QStringLiteral("BEGIN IMMEDIATE")); break;
        case Motor::Postgres:
            EXPECT_TRUE(otro.transaction());
            ejecutar(QStringLiteral("LOCK TABLE V_TA_INTERFACES IN EXCLUSIVE MODE"));
            break;
        case Motor::MariaDb:
            EXPECT_TRUE(otro.transaction());
            ejecutar(QStringLiteral("SELECT COUNT(*) FROM V_TA_INTERFACES FOR UPDATE"));
            break;
        }
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('otro')"));
        return otro;
    }

    // Whether an error text is the database's report of the lock or of the
    // time-out that ended the wait for it.
    bool HablaDelBloqueo(const QString& texto) const {
        switch (motor()) {
        case Motor::Sqlite: return texto.contains(QStringLiteral("locked"));
        case Motor::Postgres: return texto.contains(QStringLiteral("timeout"));
        case Motor::MariaDb:
            return texto.contains(QStringLiteral("Lock wait timeout")) ||
                   texto.contains(QStringLiteral("max_statement_time"));
        }
        return false;
    }
};

TEST_P(Bloqueo, LockedTablesGiveAClearErrorAndRetryWorksOnceReleased) {
    Sembrar(QStringLiteral("VENTAS"), 4);
    ObjDatos().ConexionAbierta().TiempoComando(1);
    QSqlDatabase otro = Bloquear();
    ASSERT_FALSE(HasFailure());
    bool sqlite = EsSqlite();
    operador.respuestasError = {Respuesta::Reintentar};
    operador.alMostrarError = [&otro, sqlite] {
        if (sqlite)
            QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
        else
            otro.commit();
    };
    QElapsedTimer reloj;
    reloj.start();

    const ResultadoCopia resultado = CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));

    // A guard, not a measure: the program's time-out ended the wait, not the
    // server's own limit.
    EXPECT_LT(reloj.elapsed(), 20'000);
    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    ASSERT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1) << operador.eventos.join('\n').toStdString();
    EXPECT_TRUE(HablaDelBloqueo(operador.Eventos(QStringLiteral("Error ")).front()))
        << operador.Eventos(QStringLiteral("Error ")).front().toStdString();
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("NUEVA")), 1 + 4 * 4);
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 1);  // the other writer's row is there too
    otro.close();
}

INSTANTIAR_EN_MOTORES(Bloqueo);

}  // namespace
