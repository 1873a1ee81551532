#include "copy/copia_estructura.h"
#include "copy/mensajes_copia.h"
#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/operador.h"
#include "framework/transaccion.h"
#include "support/administrador_mariadb.h"
#include "support/espera.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <utility>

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

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"), SiExisteNombre::Preguntar);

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

// A scripted operator that lets something happen while the replace question
// is on the screen: another program takes its turn there.
class OperadorConPausa : public OperadorGuionado {
public:
    std::function<void()> alPreguntar;

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if (alPreguntar && estilo == Estilo::Pregunta) std::exchange(alPreguntar, {})();
        return OperadorGuionado::MsgBox(texto, estilo, titulo);
    }
};

// The steps a copy cannot go on without: beginning and committing its
// transaction. Their error display offers no "Omitir"; an "Omitir" answered
// all the same abandons the copy, and nothing is ever written outside the
// transaction.
class PasosSinOmitir : public PruebaInterfaces {
protected:
    OperadorConPausa operador;

    // A second connection to the test's database, as another program has.
    QSqlDatabase OtroPrograma() {
        QSqlDatabase otro;
        if (EsSqlite()) {
            otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro"));
            otro.setDatabaseName(archivoSqlite);
        } else {
            otro = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("otro"));
            otro.setDatabaseName(qEnvironmentVariable(Servidor(motor()).variableDsn));
            otro.setUserName(UsuarioServidor());
            otro.setPassword(ClaveServidor());
        }
        EXPECT_TRUE(otro.open()) << otro.lastError().text().toStdString();
        return otro;
    }

    // MariaDB: the administrator's client (its session's end lets commits go).
    QProcess administrador;

    void TearDown() override {
        if (administrador.state() != QProcess::NotRunning) {
            administrador.kill();
            administrador.waitForFinished();
        }
        if (QSqlDatabase::contains(QStringLiteral("otro"))) {
            QSqlDatabase::database(QStringLiteral("otro"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("otro"));
        }
        PruebaInterfaces::TearDown();
    }

    QString SinOmitir() const { return QStringLiteral(" | sin Omitir: ") + MensajeCopia::SinOmitir; }
};

// Reproduces what an operator met: while the replace question waits, another
// writer takes the embedded engine's file (on a server, the server ends the
// program's session); the begin fails, the operator answers "Omitir", the
// other writer lets go. The replaced interface must still be as it was.
TEST_P(PasosSinOmitir, AFailedBeginIsRetriedOrAbandonedNeverSkipped) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("DESTINO"), 2);
    const QStringList antes = TodoElContenido();
    ObjDatos().ConexionAbierta().TiempoComando(1);
    const QVariant sesion = EsSqlite()     ? QVariant()
                            : EsMariaDb() ? Escalar(QStringLiteral("SELECT CONNECTION_ID()"))
                                          : Escalar(QStringLiteral("SELECT pg_backend_pid()"));
    QSqlDatabase otro = OtroPrograma();
    operador.alPreguntar = [&] {
        QSqlQuery consulta(otro);
        if (EsSqlite()) {
            ASSERT_TRUE(consulta.exec(QStringLiteral("BEGIN IMMEDIATE")));
        } else if (EsMariaDb()) {
            ASSERT_TRUE(consulta.exec(QStringLiteral("KILL CONNECTION %1").arg(sesion.toLongLong())))
                << consulta.lastError().text().toStdString();
        } else {
            consulta.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
            consulta.addBindValue(sesion);
            ASSERT_TRUE(consulta.exec()) << consulta.lastError().text().toStdString();
        }
    };
    operador.alMostrarError = [&] {
        if (EsSqlite()) QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
    };
    operador.respuestasMsgBox = {Respuesta::Si};
    operador.respuestasError = {Respuesta::Omitir, Respuesta::Omitir, Respuesta::Omitir};

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"), SiExisteNombre::Preguntar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
    const QStringList errores = operador.Eventos(QStringLiteral("Error "));
    ASSERT_EQ(errores.size(), 1) << operador.eventos.join(u'\n').toStdString();
    EXPECT_TRUE(errores.front().endsWith(SinOmitir())) << errores.front().toStdString();
    EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
    if (!EsSqlite()) ConectarServidor();  // the session is gone
    EXPECT_EQ(TodoElContenido(), antes);
}

// Another program reads the embedded engine's file while the copy commits
// (on PostgreSQL, a check deferred to the commit refuses it; on MariaDB, its
// administrator interrupts it). Retry commits once the
// reader is done; a transaction the server has ended is reported and nothing
// of it is stored.
//
// MariaDB refuses a commit only for its administrator's reasons (the server
// read-only, a backup holding commits back past lock_wait_timeout, a commit
// interrupted while it waits), and it undoes the transaction whenever it
// does (measured: a second COMMIT succeeds and stores nothing): there the
// copy must report the transaction lost. The administrator holds commits
// back (a backup stage that lets statements run) and interrupts the copy's
// COMMIT once it waits.
TEST_P(PasosSinOmitir, AFailedCommitIsRetriedWhileTheTransactionLasts) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    const QStringList antes = TodoElContenido();
    ObjDatos().ConexionAbierta().TiempoComando(1);
    QSqlDatabase otro = OtroPrograma();
    QSqlQuery lectura(otro);
    if (EsSqlite()) {
        ASSERT_TRUE(lectura.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(lectura.exec(QStringLiteral("SELECT COUNT(*) FROM V_TA_INTERFACES")));
        ASSERT_TRUE(lectura.next());
    } else if (EsMariaDb()) {
        IniciarComoAdministradorMariaDb(administrador, QStringLiteral(
            "BACKUP STAGE START;\n"
            "BACKUP STAGE BLOCK_COMMIT;\n"
            "DO GET_LOCK('utl_bloqueo_commit', 0);\n"
            "DELIMITER //\n"
            "BEGIN NOT ATOMIC\n"
            "  DECLARE vueltas INT DEFAULT 0;\n"
            "  DECLARE sesion BIGINT DEFAULT NULL;\n"
            "  WHILE vueltas < 3000 AND sesion IS NULL DO\n"
            "    SELECT MAX(ID) INTO sesion FROM information_schema.PROCESSLIST\n"
            "      WHERE INFO = 'COMMIT' AND STATE = 'Waiting for backup lock';\n"
            "    IF sesion IS NULL THEN DO SLEEP(0.01); SET vueltas = vueltas + 1; END IF;\n"
            "  END WHILE;\n"
            "  IF sesion IS NOT NULL THEN KILL QUERY sesion; END IF;\n"
            "  SELECT CONCAT('commits waiting: ', COUNT(sesion));\n"
            "END//\n"
            "DELIMITER ;\n"
            "BACKUP STAGE END;\n"));
        ASSERT_TRUE(EsperarQue(
            [&] { return !Escalar(QStringLiteral("SELECT IS_USED_LOCK('utl_bloqueo_commit')")).isNull(); }, 30'000))
            << "the administrator never held commits back";
    } else {
        Sql(QStringLiteral("CREATE OR REPLACE FUNCTION utl_al_confirmar() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'confirmación rechazada'; END $$ LANGUAGE plpgsql"));
        Sql(QStringLiteral("CREATE CONSTRAINT TRIGGER utl_al_confirmar AFTER INSERT ON V_TA_INTERFACES "
                           "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION utl_al_confirmar()"));
    }
    operador.alMostrarError = [&] {
        if (EsSqlite()) {
            lectura.finish();
            QSqlQuery(otro).exec(QStringLiteral("COMMIT"));
        }
    };
    operador.respuestasError = {Respuesta::Reintentar, Respuesta::Omitir};

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"), SiExisteNombre::Preguntar);

    const QStringList errores = operador.Eventos(QStringLiteral("Error "));
    ASSERT_EQ(errores.size(), 1) << operador.eventos.join(u'\n').toStdString();
    EXPECT_TRUE(errores.front().endsWith(SinOmitir())) << errores.front().toStdString();
    if (EsMariaDb()) {
        // The commit was the statement interrupted (a step that offers no Omitir).
        EXPECT_TRUE(EsperarAdministradorMariaDb(administrador).contains(QStringLiteral("commits waiting: 1")));
        EXPECT_TRUE(errores.front().contains(QStringLiteral("interrupted"))) << errores.front().toStdString();
    }
    if (EsSqlite()) {
        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
        EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));
    } else {
        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
        EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
        EXPECT_EQ(TodoElContenido(), antes);
    }
}

INSTANTIAR_EN_MOTORES(PasosSinOmitir);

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
        const ResultadoCopia resultado =
            CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"), SiExisteNombre::Preguntar);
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
        EXPECT_EQ(CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"), SiExisteNombre::Preguntar).fin,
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
        EXPECT_EQ(CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"), SiExisteNombre::Preguntar).fin,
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

    const ResultadoCopia resultado =
        CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"), SiExisteNombre::Preguntar);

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
