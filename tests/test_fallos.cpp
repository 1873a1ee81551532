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
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"
#include "support/programa_prueba.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

constexpr int FilasPorTabla = 25'000;  // 100,000 child rows in all
const QString Origen = QStringLiteral("GRANDE");
const QString Destino = QStringLiteral("DESTINO");

class Fallos : public PruebaInterfaces {
protected:
    OperadorGuionado operador;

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
        case Motor::MariaDb:
            return Escalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                          "WHERE trx_mysql_thread_id <> CONNECTION_ID() AND trx_rows_modified > 0"))
                       .toInt() > 0;
        }
        return false;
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
        if (EsSqlite()) return;
        QDeadlineTimer limite(30'000);
        while (CopiaEnCurso() && !limite.hasExpired()) QThread::msleep(20);
    }

    void ComprobarNadaPerdido(const QStringList& antes) {
        EXPECT_EQ(TodoElContenido(), antes);
    }
};

// The copy caught in the middle of its writes. On MariaDB the copy reads
// each source table whole before it writes and then stores 100,000 rows in
// a fraction of a second: no test here has yet caught it reliably in the
// middle, so these run on the engines where they can.
class FallosEnMitad : public Fallos {};
INSTANTIATE_TEST_SUITE_P(Motores, FallosEnMitad, ::testing::Values(Motor::Sqlite, Motor::Postgres), NombreMotor);

TEST_P(FallosEnMitad, KilledInTheMiddleOfACopyLeavesNothingOfIt) {
    SembrarGrande(Origen, FilasPorTabla);
    for (const bool reemplazar : {false, true}) {
        SCOPED_TRACE(reemplazar ? "replacing an interface" : "new name");
        Sql(QStringLiteral("DELETE FROM V_TA_INTERFACES WHERE NOMBRE = ?"), {Destino});
        if (reemplazar) Sembrar(Destino, 3);
        const QStringList antes = TodoElContenido();

        QProcess proceso;
        Iniciar(proceso, Copia(reemplazar));
        if (!EsperarCopiaEnCurso(proceso)) {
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

// See FallosEnMitad.
class ServidorDetenidoEnMitad : public ServidorDetenido {};
INSTANTIATE_TEST_SUITE_P(Motores, ServidorDetenidoEnMitad, ::testing::Values(Motor::Postgres), NombreMotor);

TEST_P(ServidorDetenidoEnMitad, CommandLineExitsWithTheDatabaseErrorAndStoresNothing) {
    SembrarGrande(Origen, FilasPorTabla);
    const QStringList antes = TodoElContenido();
    QProcess proceso;
    Iniciar(proceso, Copia(false));
    ASSERT_TRUE(EsperarCopiaEnCurso(proceso)) << "the copy ended before the server could be stopped";
    Detener();
    const Ejecucion ejecucion = Esperar(proceso);
    EXPECT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
    EXPECT_EQ(ejecucion.codigo, 3) << Mostrar(ejecucion);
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
