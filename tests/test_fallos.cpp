// Faults that a real run meets: the program killed in the middle of a copy,
// the database server going away, two programs copying to one name at once.
// Each runs the real program (or the real copy) against the real database
// and checks that nothing of the operator's data is lost or half written.

#include "copy/copia_estructura.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"
#include "framework/operador.h"
#include "support/espera.h"
#include "support/interfaces_prueba.h"
#include "support/odbc_prueba.h"
#include "support/operador_guionado.h"
#include "support/programa_prueba.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <stdexcept>
#include <utility>

namespace {

constexpr int FilasPorTabla = 25'000;  // 100,000 child rows in all
const QString Origen = QStringLiteral("GRANDE");
const QString Destino = QStringLiteral("DESTINO");

// MariaDB's copy reads each source table whole before it writes, and then
// stores 100,000 rows in a fraction of a second: no poll catches it running.
// There a trigger on the table the copy writes last makes each inserted row
// wait for a named lock while a second session of the test holds it, so the
// copy stops in the middle of its writes for as long as the test needs. The
// lock wait is bounded by the trigger's own time-out, and a session of the
// test's own (that does not find the lock taken by another) passes freely.
const QString CerrojoRetencion = QStringLiteral("utl_retencion");

class RetencionMariaDb {
public:
    static constexpr const char* NombreConexion = "retencion";

    static QString Disparador() {
        return QStringLiteral(
                   "CREATE OR REPLACE TRIGGER utl_retencion AFTER INSERT ON V_TA_INTERFACES_FILTROS FOR EACH ROW "
                   "BEGIN IF COALESCE(IS_USED_LOCK('%1') <> CONNECTION_ID(), FALSE) THEN "
                   "SET @utl_retenida = GET_LOCK('%1', 120); SET @utl_retenida = RELEASE_LOCK('%1'); "
                   "END IF; END")
            .arg(CerrojoRetencion);
    }

    // Opens the second session and takes the lock.
    void Tomar(const QString& dsn, const QString& usuario, const QString& clave) {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(NombreConexion));
        base.setDatabaseName(dsn);
        base.setUserName(usuario);
        base.setPassword(clave);
        abierta_ = true;
        if (!base.open()) throw std::runtime_error(base.lastError().text().toStdString());
        const ResultadoOdbc tomado = EjecutarOdbc(base, QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(CerrojoRetencion));
        if (tomado.filas.value(0).value(0).toInt() != 1) throw std::runtime_error("the lock is taken already");
    }

    // Lets the waiting copy go on (or its session end), closing the second
    // session: after a server stop that session is gone already.
    void Soltar() {
        if (!std::exchange(abierta_, false)) return;
        QSqlDatabase::database(QLatin1String(NombreConexion), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(NombreConexion));
    }

    ~RetencionMariaDb() { Soltar(); }

private:
    bool abierta_ = false;
};

class Fallos : public PruebaInterfaces {
protected:
    OperadorGuionado operador;
    RetencionMariaDb retencion;
    // MariaDB: the copy's session, once seen waiting in the middle.
    qlonglong sesionCopia = 0;

    // Where the copy cannot be caught running, holds it in the middle of
    // its writes (see RetencionMariaDb); elsewhere it runs free.
    void RetenerCopia() {
        if (!EsMariaDb()) return;
        Sql(RetencionMariaDb::Disparador());
        try {
            retencion.Tomar(qEnvironmentVariable(Servidor(motor()).variableDsn), UsuarioServidor(), ClaveServidor());
        } catch (const std::exception& error) {
            FAIL() << "the second session could not hold the table: " << error.what();
        }
    }

    void TearDown() override {
        retencion.Soltar();
        TerminarSesionCopia();
        PruebaInterfaces::TearDown();
    }

    // A session of a killed program that outlived the test would hold its
    // tables' metadata locks, and the next test's DROP TABLE would wait for
    // it without end: it goes with the test.
    void TerminarSesionCopia() {
        if (!EsMariaDb() || sesionCopia == 0) return;
        const qlonglong sesion = std::exchange(sesionCopia, 0);
        if (SesionViva(sesion)) Sql(QStringLiteral("KILL CONNECTION %1").arg(sesion));
    }

    bool SesionViva(qlonglong sesion) {
        return Escalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"), {sesion})
                   .toInt() > 0;
    }

    QStringList Copia(bool reemplazar) const {
        QStringList argumentos{QStringLiteral("--copy"), Origen, QStringLiteral("--to"), Destino};
        if (reemplazar) argumentos << QStringLiteral("--replace");
        return argumentos << ArgumentosConexion();
    }

    // True once another session has written inside an open transaction.
    bool CopiaEnCurso() {
        switch (motor()) {
        case Motor::Sqlite: return QFile::exists(archivoSqlite + QStringLiteral("-journal"));
        case Motor::Postgres:
            return Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                          "WHERE pid <> pg_backend_pid() AND backend_xid IS NOT NULL"))
                       .toInt() > 0;
        case Motor::MariaDb: {
            // Held by RetencionMariaDb: a row of the last table is written,
            // and its trigger waits for the lock. (INNODB_TRX does not list
            // a transaction in the middle of a bulk insert.)
            const QVariant sesion = Escalar(QStringLiteral(
                "SELECT MAX(ID) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                "AND STATE = 'User lock' AND INFO LIKE '%%1%'").arg(CerrojoRetencion));
            if (sesion.isNull()) return false;
            sesionCopia = sesion.toLongLong();
            return true;
        }
        }
        return false;
    }

    // Once the copy has been killed or cut off: lets go of what held it,
    // and on MariaDB waits until the server has ended the copy's session
    // (it notices the lost program once the wait is over) and undone its work.
    void SoltarCopia() {
        retencion.Soltar();
        if (!EsMariaDb() || sesionCopia == 0) return;
        const qlonglong sesion = sesionCopia;
        EXPECT_TRUE(EsperarQue([&] { return !SesionViva(sesion); }, 60'000))
            << "the killed program's session " << sesion << " is still there";
        sesionCopia = 0;
    }

    // Waits until the program is writing its copy; false if it ended first.
    bool EsperarCopiaEnCurso(QProcess& proceso) {
        if (!proceso.waitForStarted(30'000)) return false;
        QDeadlineTimer limite(120'000);
        // waitForFinished also keeps the process's state up to date.
        while (!proceso.waitForFinished(2) && !limite.hasExpired())
            if (CopiaEnCurso()) return proceso.state() == QProcess::Running;
        return false;
    }

    // After a kill, the server notices the lost session and undoes its work.
    void EsperarFinDeSesiones() {
        SoltarCopia();
        if (EsSqlite()) return;
        EXPECT_TRUE(EsperarQue([&] { return !CopiaEnCurso(); }, 60'000)) << "the killed copy's transaction lasts";
    }

    void ComprobarNadaPerdido(const QStringList& antes) {
        EXPECT_EQ(TodoElContenido(), antes);
    }
};

// The copy caught in the middle of its writes.
TEST_P(Fallos, KilledInTheMiddleOfACopyLeavesNothingOfIt) {
    SembrarGrande(Origen, FilasPorTabla);
    for (const bool reemplazar : {false, true}) {
        SCOPED_TRACE(reemplazar ? "replacing an interface" : "new name");
        Sql(QStringLiteral("DELETE FROM V_TA_INTERFACES WHERE NOMBRE = ?"), {Destino});
        if (reemplazar) Sembrar(Destino, 3);
        const QStringList antes = TodoElContenido();

        RetenerCopia();
        QProcess proceso;
        Iniciar(proceso, Copia(reemplazar));
        if (!EsperarCopiaEnCurso(proceso)) {
            SoltarCopia();
            proceso.waitForFinished();
            FAIL() << "the copy ended before it could be killed: exit " << proceso.exitCode() << "\n"
                   << proceso.readAllStandardOutput().toStdString() << proceso.readAllStandardError().toStdString();
        }
        proceso.kill();  // SIGKILL: no handler, no clean-up of ours runs
        ASSERT_TRUE(proceso.waitForFinished(30'000));
        EXPECT_EQ(proceso.exitStatus(), QProcess::CrashExit);
        EsperarFinDeSesiones();

        ComprobarNadaPerdido(antes);
        EXPECT_EQ(CuantasEnTotal(Origen), 1 + 4LL * FilasPorTabla);
    }
}

TEST_P(Fallos, TwoProgramsCopyingToOneNameNeverLeaveTwoHeaders) {
    SembrarGrande(Origen, 5'000);
    QProcess primero, segundo;
    Iniciar(primero, Copia(false));
    Iniciar(segundo, Copia(false));
    const Ejecucion uno = Esperar(primero);
    const Ejecucion dos = Esperar(segundo);

    EXPECT_EQ(Cuantas(0, Destino), 1);
    EXPECT_EQ(CuantasEnTotal(Destino), 1 + 4LL * 5'000);
    // One copies; the other finds the name taken (refused) or fails cleanly.
    QList<int> codigos{uno.codigo, dos.codigo};
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos.front(), 0) << Mostrar(uno) << Mostrar(dos);
    EXPECT_TRUE(codigos.back() == 1 || codigos.back() == 3) << Mostrar(uno) << Mostrar(dos);
}

INSTANTIAR_EN_MOTORES(Fallos);

// The database server stopped under a running program, then started again,
// through the script that runs the throwaway test server.
class ServidorDetenido : public Fallos {
protected:
    bool detenido_ = false;

    int Script(const char* accion) {
        const ServidorDePrueba& servidor = Servidor(motor());
        return QProcess::execute(QStringLiteral("bash"),
                                 {QStringLiteral(UTL_SOURCE_DIR "/scripts/") + QLatin1String(servidor.script),
                                  QLatin1String(accion), qEnvironmentVariable(servidor.variableCarpeta)});
    }

    void Detener() {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty(Servidor(motor()).variableCarpeta))
            << Servidor(motor()).variableCarpeta << " is not set: the test cannot stop the server";
        ASSERT_EQ(Script("pause"), 0);
        detenido_ = true;
    }

    // Starts the server again; the program's connection is left as it is.
    void ReanudarServidor() {
        if (!detenido_) return;
        detenido_ = false;
        ASSERT_EQ(Script("resume"), 0);
    }

    void Reanudar() {
        if (!detenido_) return;
        ReanudarServidor();
        ConectarServidor();
    }

    void TearDown() override {
        Reanudar();
        Fallos::TearDown();
    }
};

TEST_P(ServidorDetenido, InTheMiddleOfACopyTheOperatorSeesWhyAndNothingIsStored) {
    SembrarGrande(Origen, FilasPorTabla);
    const QStringList antes = TodoElContenido();
    operador.registrarAvances = false;
    operador.alAvanzar = [this](long avance) {
        if (avance == 2 * FilasPorTabla) Detener();
    };
    operador.respuestasError = {Respuesta::Reintentar, Respuesta::Anular};

    const ResultadoCopia resultado = CopiarEstructura(Origen, Destino, SiExisteNombre::Preguntar);

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
    const QStringList errores = operador.Eventos(QStringLiteral("Error Actualizar_Datos"));
    ASSERT_FALSE(errores.isEmpty());
    EXPECT_TRUE(errores.front().contains(QStringLiteral("connection"), Qt::CaseInsensitive) ||
                errores.front().contains(QStringLiteral("server"), Qt::CaseInsensitive))
        << errores.front().toStdString();
    EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
    Reanudar();
    ComprobarNadaPerdido(antes);
}

TEST_P(ServidorDetenido, CommandLineExitsWithTheDatabaseErrorAndStoresNothing) {
    SembrarGrande(Origen, FilasPorTabla);
    const QStringList antes = TodoElContenido();
    RetenerCopia();
    QProcess proceso;
    Iniciar(proceso, Copia(false));
    ASSERT_TRUE(EsperarCopiaEnCurso(proceso)) << "the copy ended before the server could be stopped";
    Detener();
    const Ejecucion ejecucion = Esperar(proceso);
    EXPECT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
    EXPECT_EQ(ejecucion.codigo, 3) << Mostrar(ejecucion);
    // The stop ended both sessions, the copy's and the one that held it.
    sesionCopia = 0;
    retencion.Soltar();
    Reanudar();
    ComprobarNadaPerdido(antes);
}

TEST_P(ServidorDetenido, BeforeTheProgramStartsItSaysWhyAndEnds) {
    Detener();
    const Ejecucion ejecucion = Ejecutar(QStringList{QStringLiteral("--list"), ArgumentosConexion()});
    EXPECT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
    EXPECT_EQ(ejecucion.codigo, 3);
    EXPECT_TRUE(ejecucion.errores.contains(QStringLiteral("No se pudo abrir la conexión"))) << Mostrar(ejecucion);
    EXPECT_FALSE(ejecucion.errores.contains(ClaveServidor()));
}

TEST_P(ServidorDetenido, WhileTheWindowWaitsTheNextCopyReportsTheLostConnection) {
    Sembrar(Origen, 2);
    Detener();
    const ResultadoCopia resultado = CopiarEstructura(Origen, Destino, SiExisteNombre::Preguntar);  // the next Accept
    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error Actualizar_Datos")).size(), 1);
    EXPECT_FALSE(operador.terminado);  // the program keeps running
}

// The window's next operation after the server came back opens the
// connection again by itself: the operator sees nothing of it.
TEST_P(ServidorDetenido, AfterTheServerComesBackTheNextCopyReconnectsByItself) {
    Sembrar(Origen, 2);
    Detener();
    ReanudarServidor();
    const ResultadoCopia resultado = CopiarEstructura(Origen, Destino, SiExisteNombre::Preguntar);
    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_TRUE(operador.Eventos(QStringLiteral("Error ")).isEmpty()) << operador.Eventos(QStringLiteral("Error ")).join('\n').toStdString();
    EsperarCopiaIgual(Origen, Destino);
}

TEST_P(ServidorDetenido, AfterTheServerComesBackTheListIsReadAgain) {
    Sembrar(Origen, 1);
    Detener();
    ReanudarServidor();
    Recordset lista;
    ObjDatos().AbrirRecordset(lista, ConsultaListaInterfaces(), Ado::CursorDinamico, Ado::BloqueoOptimista,
                              Ado::ComandoSinEspecificar);
    ASSERT_FALSE(lista.FinDatos());
    EXPECT_EQ(lista.Valor(QStringLiteral("Nombre")).toString(), Origen);
}

// A copy cut short by the server: nothing of it is stored, and once the
// server is back the operator's next copy works without a restart.
TEST_P(ServidorDetenido, AfterACopyCutShortTheNextOneWorksOnceTheServerIsBack) {
    SembrarGrande(Origen, FilasPorTabla);
    const QStringList antes = TodoElContenido();
    operador.registrarAvances = false;
    operador.alAvanzar = [this](long avance) {
        if (avance == FilasPorTabla) Detener();
    };
    operador.respuestasError = {Respuesta::Anular};
    EXPECT_EQ(CopiarEstructura(Origen, Destino, SiExisteNombre::Preguntar).fin, ResultadoCopia::Fin::Anulada);
    ReanudarServidor();

    operador.alAvanzar = nullptr;
    const ResultadoCopia otra = CopiarEstructura(Origen, Destino, SiExisteNombre::Preguntar);
    EXPECT_EQ(otra.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);  // the first copy's only
    EXPECT_EQ(CuantasEnTotal(Destino), 1 + 4LL * FilasPorTabla);
    BorrarInterface(Destino);
    ComprobarNadaPerdido(antes);
}

// Down it stays: the reconnection is tried once, and the operator is told.
TEST_P(ServidorDetenido, WhileTheServerStaysDownEachOperationTriesOnceAndReports) {
    Detener();
    for (int vez = 0; vez < 2; ++vez) {
        try {
            ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), Destino, QStringLiteral("nombre"));
            ADD_FAILURE() << "no error with the server down";
        } catch (const ErrorSistema& error) {
            EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("Se perdió la conexión")) ||
                        error.Descripcion().contains(QStringLiteral("No hay conexión")))
                << error.Descripcion().toStdString();
        }
    }
    ReanudarServidor();
    EXPECT_FALSE(ObjDatos().ExisteRegistro(QStringLiteral("V_ta_interfaces"), Destino, QStringLiteral("nombre")));
}

INSTANTIAR_EN_SERVIDORES(ServidorDetenido);

}  // namespace
