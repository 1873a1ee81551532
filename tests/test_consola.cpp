// The command line end to end: the real program, run as a separate process
// without a display, on the test's database.

#include "console/consola_codigos.h"
#include "copy/mensajes_copia.h"
#include "copy/tablas_interface.h"
#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "support/interfaces_prueba.h"
#include "support/programa_prueba.h"
#include "version_programa.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <array>

namespace {

// A guard against a program that never ends, not a measure of its speed.
constexpr int kEsperaMaximaMs = 240'000;

// What the copy writes on success, or a dry run under its heading: a line
// per table with its name and the rows.
QStringList LineasPorTabla(const std::array<long long, 5>& filas) {
    // Example: {1, 4, 4, 4, 4} gives five lines "<table>\t<rows>" in the order of TablasInterface.
    QStringList lineas;
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        lineas << QStringLiteral("%1\t%2").arg(TablasInterface()[i].tabla).arg(filas[i]);
    return lineas;
}

class ProgramaEnConsola : public PruebaInterfaces {
protected:
    // The connection entries as one argument.
    QStringList Conexion() const { return {ArgumentosConexion()}; }

    // The same entries, one argument each.
    QStringList ConexionEnPartes() const {
        // Splits at ';' and gives each piece its ';' back, so "@DbName=x;@Usuario=u;" becomes
        // "@DbName=x;" and "@Usuario=u;".
        QStringList partes = ArgumentosConexion().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& parte : partes) parte += QLatin1Char(';');
        return partes;
    }

};

// The expected lines keep the seeding order (Zeta before Alfa), so a sorted listing would fail
// this check.
TEST_P(ProgramaEnConsola, ListWritesTheTrimmedNamesInTheListsOrder) {
    Sembrar(QStringLiteral("Zeta"), 0);
    Sembrar(QStringLiteral("Alfa"), 0, true, QStringLiteral("   Alfa  "));
    Sembrar(QStringLiteral("Ñandú «ü» Ωμέγα"), 0);
    Sembrar(QStringLiteral("Tab"), 0, true, QStringLiteral("\tTab "));
    // Only Medio has child rows; the others have a header alone and must still be listed.
    Sembrar(QStringLiteral("Medio"), 2);

    // The connection entries before the option.
    const Ejecucion lista = Ejecutar(Conexion() << QStringLiteral("--list"));

    // Asserted first: a crashed or killed run has no exit code worth comparing.
    ASSERT_TRUE(lista.terminoNormal) << Mostrar(lista);
    EXPECT_EQ(lista.codigo, SalidaConsola::Hecho) << Mostrar(lista);
    // Only blanks are trimmed: the tab stays.
    EXPECT_EQ(lista.Lineas(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa"),
                                           QStringLiteral("Ñandú «ü» Ωμέγα"), QStringLiteral("\tTab"),
                                           QStringLiteral("Medio")}))
        << Mostrar(lista);
    EXPECT_TRUE(lista.errores.isEmpty()) << Mostrar(lista);
}

TEST_P(ProgramaEnConsola, CopyWritesTheRowsPerTableAndCopiesEveryRow) {
    // Seeding 4 rows gives one header and 4 rows in each of the four child tables: {1, 4, 4, 4,
    // 4}, 17 rows in all.
    Sembrar(QStringLiteral("VENTAS"), 4);
    Sembrar(QStringLiteral("COMPRAS"), 2);
    // Snapshot of an unrelated interface, to show the copy leaves it alone.
    const QStringList comprasAntes = Contenido(1, QStringLiteral("COMPRAS"));

    // The entries one argument each, among the options.
    const Ejecucion copia = Ejecutar(QStringList{QStringLiteral("--copy"), QStringLiteral(" VENTAS ")}
                                     << ConexionEnPartes()
                                     << QStringList{QStringLiteral("--to"), QStringLiteral("Ventas Nuevas")});

    // The source was given as " VENTAS " with blanks and must still be found.
    ASSERT_TRUE(copia.terminoNormal) << Mostrar(copia);
    EXPECT_EQ(copia.codigo, SalidaConsola::Hecho) << Mostrar(copia);
    EXPECT_EQ(copia.Lineas(), LineasPorTabla({1, 4, 4, 4, 4})) << Mostrar(copia);
    // The success message goes to standard error; standard output holds only the table lines.
    EXPECT_TRUE(copia.errores.contains(MensajeCopia::Exito)) << Mostrar(copia);
    // Standard error is no terminal here: no progress lines on it.
    EXPECT_FALSE(copia.errores.contains(QStringLiteral("Copiando registro"))) << Mostrar(copia);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("Ventas Nuevas"));
    // The source keeps all its 1 + 4 * 4 rows.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS")), 1 + 4 * 4);
    EXPECT_EQ(Contenido(1, QStringLiteral("COMPRAS")), comprasAntes);
}

// A command that ends before the copy, with its exit code and the reason told.
struct Rechazo {
    const char* nombre;
    QStringList argumentos;
    // False leaves the connection entries out of the arguments.
    bool conConexion;
    int codigo;
    // Text that standard error must contain.
    QString motivo;
};

TEST_P(ProgramaEnConsola, RefusalsAndUsageErrorsChangeNothing) {
    const auto copiar = [](const QString& origen, const QString& nuevo) {
        return QStringList{QStringLiteral("--copy"), origen, QStringLiteral("--to"), nuevo};
    };
    // Refusals of the request end with Rechazada; malformed command lines end with Uso. Without a
    // connection, the message must name @DbName.
    const Rechazo casos[] = {
        {"unknown source", copiar(QStringLiteral("NO_EXISTE"), QStringLiteral("NUEVA")), true,
         SalidaConsola::Rechazada, QStringLiteral("no existe la interface «NO_EXISTE»")},
        {"same name in other case and blanks", copiar(QStringLiteral("VENTAS"), QStringLiteral("  ventas ")), true,
         SalidaConsola::Rechazada, MensajeCopia::MismoNombre},
        {"blank new name", copiar(QStringLiteral("VENTAS"), QStringLiteral("   ")), true, SalidaConsola::Rechazada,
         QStringLiteral("falta el nuevo nombre")},
        {"empty source", copiar(QString(), QStringLiteral("NUEVA")), true, SalidaConsola::Rechazada,
         QStringLiteral("falta el nombre de la interface de origen")},
        {"existing name without --replace", copiar(QStringLiteral("VENTAS"), QStringLiteral(" COMPRAS")), true,
         SalidaConsola::Rechazada, QStringLiteral("la interface «COMPRAS» ya existe")},
        {"unknown option", copiar(QStringLiteral("VENTAS"), QStringLiteral("NUEVA")) << QStringLiteral("--force"),
         true, SalidaConsola::Uso, QStringLiteral("opción desconocida: --force")},
        {"--copy without --to", {QStringLiteral("--copy"), QStringLiteral("VENTAS")}, true, SalidaConsola::Uso,
         QStringLiteral("--copy necesita --to")},
        {"--to without its value", {QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to")}, true,
         SalidaConsola::Uso, QStringLiteral("falta el valor de la opción --to")},
        {"--list with --copy", copiar(QStringLiteral("VENTAS"), QStringLiteral("NUEVA")) << QStringLiteral("--list"),
         true, SalidaConsola::Uso, QStringLiteral("--list no se puede combinar")},
        {"no connection", copiar(QStringLiteral("VENTAS"), QStringLiteral("NUEVA")), false, SalidaConsola::Uso,
         QStringLiteral("@DbName")},
    };
    // VENTAS and COMPRAS exist, so the same-name and existing-name cases have something to collide
    // with.
    Sembrar(QStringLiteral("VENTAS"), 2);
    Sembrar(QStringLiteral("COMPRAS"), 1);
    const QStringList antes = TodoElContenido();

    for (const Rechazo& caso : casos) {
        // A dry run ends as the real command does.
        for (const bool simular : {false, true}) {
            SCOPED_TRACE(std::string(caso.nombre) + (simular ? " (--dry-run)" : ""));
            QStringList argumentos = caso.argumentos;
            if (simular) argumentos << QStringLiteral("--dry-run");
            if (caso.conConexion) argumentos << Conexion();

            const Ejecucion ejecucion = Ejecutar(argumentos);

            ASSERT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
            EXPECT_EQ(ejecucion.codigo, caso.codigo) << Mostrar(ejecucion);
            EXPECT_TRUE(ejecucion.errores.contains(caso.motivo)) << Mostrar(ejecucion);
            // A refused command writes no table lines.
            EXPECT_TRUE(ejecucion.salida.isEmpty()) << Mostrar(ejecucion);
        }
    }
    // After all 20 runs (10 cases, twice each) the database is unchanged.
    EXPECT_EQ(TodoElContenido(), antes);
}

TEST_P(ProgramaEnConsola, DryRunWritesThePlanChangesNothingAndEndsAsTheCopy) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("COMPRAS"), 2);
    Sembrar(QStringLiteral("DOBLE"), 1);
    // DOBLE now has two headers and 2 rows per child table. The plan below counts one header, but
    // all four child rows.
    Sembrar(QStringLiteral("DOBLE"), 1);  // two header rows: the copy takes the first
    const QStringList antes = TodoElContenido();

    const Ejecucion reemplazo = Ejecutar(QStringList{QStringLiteral("--copy"), QStringLiteral("VENTAS"),
                                                     QStringLiteral("--to"), QStringLiteral("COMPRAS"),
                                                     QStringLiteral("--replace"), QStringLiteral("--dry-run")}
                                         << Conexion());
    ASSERT_TRUE(reemplazo.terminoNormal) << Mostrar(reemplazo);
    EXPECT_EQ(reemplazo.codigo, SalidaConsola::Hecho) << Mostrar(reemplazo);
    // With --replace, the plan first lists the rows of COMPRAS to delete (1 header, 2 per child),
    // then the rows of VENTAS to copy (1 header, 3 per child).
    EXPECT_EQ(reemplazo.Lineas(), QStringList{QStringLiteral("Se borrarían las filas de «COMPRAS»:")}
                                      << LineasPorTabla({1, 2, 2, 2, 2})
                                      << QStringLiteral("Se copiarían las filas de «VENTAS» como «COMPRAS»:")
                                      << LineasPorTabla({1, 3, 3, 3, 3}))
        << Mostrar(reemplazo);

    const QStringList copiaDoble{QStringLiteral("--copy"), QStringLiteral("DOBLE"), QStringLiteral("--to"),
                                 QStringLiteral("NUEVA")};
    const Ejecucion simulada = Ejecutar(QStringList(copiaDoble) << QStringLiteral("--dry-run") << Conexion());
    ASSERT_TRUE(simulada.terminoNormal) << Mostrar(simulada);
    EXPECT_EQ(simulada.codigo, SalidaConsola::Hecho) << Mostrar(simulada);
    EXPECT_EQ(simulada.Lineas(), QStringList{QStringLiteral("Se copiarían las filas de «DOBLE» como «NUEVA»:")}
                                     << LineasPorTabla({1, 2, 2, 2, 2}))
        << Mostrar(simulada);

    // Neither dry run changed anything.
    EXPECT_EQ(TodoElContenido(), antes);

    // The real command does what the dry run said, and ends the same way.
    const Ejecucion real = Ejecutar(QStringList(copiaDoble) << Conexion());
    ASSERT_TRUE(real.terminoNormal) << Mostrar(real);
    EXPECT_EQ(real.codigo, simulada.codigo) << Mostrar(real);
    // The real run reports the same counts as the plan.
    EXPECT_EQ(real.Lineas(), LineasPorTabla({1, 2, 2, 2, 2})) << Mostrar(real);
}

TEST_P(ProgramaEnConsola, ReplaceReplacesTheExistingInterface) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("COMPRAS"), 5);

    const Ejecucion copia = Ejecutar(QStringList{QStringLiteral("--replace"), QStringLiteral("--copy"),
                                                 QStringLiteral("VENTAS"), QStringLiteral("--to"),
                                                 QStringLiteral("COMPRAS")}
                                     << Conexion());

    ASSERT_TRUE(copia.terminoNormal) << Mostrar(copia);
    EXPECT_EQ(copia.codigo, SalidaConsola::Hecho) << Mostrar(copia);
    EXPECT_EQ(copia.Lineas(), LineasPorTabla({1, 3, 3, 3, 3})) << Mostrar(copia);
    // --replace is the copy's instruction, not an answer to a question.
    EXPECT_FALSE(copia.errores.contains(MensajeCopia::YaExiste)) << Mostrar(copia);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("COMPRAS"));
    // The copy's 1 + 4 * 3 = 13 rows; the old 1 + 4 * 5 = 21 are gone.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("COMPRAS")), 1 + 4 * 3);  // the old rows are gone
}

TEST_P(ProgramaEnConsola, NameHeldOnlyByChildRowsGetsTheCopyBesideThem) {
    // SUELTA has no header, only 2 rows in each child table.
    Sembrar(QStringLiteral("SUELTA"), 2, false);
    Sembrar(QStringLiteral("VENTAS"), 3);
    std::array<QStringList, 5> suyasAntes;
    // Index 0, the header table, is skipped: SUELTA has no header rows.
    for (std::size_t i = 1; i < suyasAntes.size(); ++i) suyasAntes[i] = Contenido(i, QStringLiteral("SUELTA"));

    const Ejecucion copia = Ejecutar(QStringList{QStringLiteral("--copy"), QStringLiteral("VENTAS"),
                                                 QStringLiteral("--to"), QStringLiteral("SUELTA")}
                                     << Conexion());

    ASSERT_TRUE(copia.terminoNormal) << Mostrar(copia);
    EXPECT_EQ(copia.codigo, SalidaConsola::Hecho) << Mostrar(copia);
    EXPECT_EQ(copia.Lineas(), LineasPorTabla({1, 3, 3, 3, 3})) << Mostrar(copia);
    // A name held only by child rows does not count as existing.
    EXPECT_FALSE(copia.errores.contains(MensajeCopia::YaExiste)) << Mostrar(copia);
    // The only header is the copied one.
    EXPECT_EQ(Cuantas(0, QStringLiteral("SUELTA")), 1);
    for (std::size_t i = 1; i < suyasAntes.size(); ++i) {
        // The 2 old rows plus the 3 copied ones in each child table.
        EXPECT_EQ(Cuantas(i, QStringLiteral("SUELTA")), 2 + 3) << TablasInterface()[i].tabla.toStdString();
        const QStringList ahora = Contenido(i, QStringLiteral("SUELTA"));
        // Every old row is still there.
        for (const QString& fila : suyasAntes[i]) EXPECT_TRUE(ahora.contains(fila)) << fila.toStdString();
    }
}

TEST_P(ProgramaEnConsola, DatabaseThatCannotBeOpenedExits3) {
    // On SQLite this is a missing file; on a server it is a database name paired with the test's
    // credentials.
    const QString inexistente = QDir(carpetaTemporal).filePath(QStringLiteral("no_existe.db"));
    const QString conexion =
        EsSqlite() ? QStringLiteral("@DbName=%1;").arg(inexistente)
                   : QStringLiteral("@DbName=utl_no_existe;@Usuario=%1;@Password=%2;").arg(UsuarioServidor(), ClaveServidor());
    Sembrar(QStringLiteral("VENTAS"), 1);

    // Both commands must fail in the same way before doing anything.
    for (const QStringList& orden :
         {QStringList{QStringLiteral("--list")},
          QStringList{QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"), QStringLiteral("N")}}) {
        SCOPED_TRACE(orden.join(QLatin1Char(' ')).toStdString());
        const Ejecucion ejecucion = Ejecutar(QStringList(orden) << conexion);
        ASSERT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
        EXPECT_EQ(ejecucion.codigo, SalidaConsola::BaseDatos) << Mostrar(ejecucion);
        EXPECT_TRUE(ejecucion.errores.contains(QStringLiteral("No se pudo abrir la conexión"))) << Mostrar(ejecucion);
        EXPECT_TRUE(ejecucion.salida.isEmpty()) << Mostrar(ejecucion);
    }
    EXPECT_FALSE(QFileInfo::exists(inexistente));  // the program never creates a database
}

TEST_P(ProgramaEnConsola, FailingStatementExits3AndStoresNothing) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("COMPRAS"), 2);
    // Inserting a detail row whose CAMPO is CAMPO_1 now fails. The snapshot is taken afterwards,
    // so it is the state both copies must leave.
    RechazarDetalle(QStringLiteral("CAMPO_1"));
    const QStringList antes = TodoElContenido();

    // Once replacing COMPRAS, where its rows are deleted before the failing insert, and once into
    // a new name. In both cases everything must roll back.
    for (const char* nuevo : {"COMPRAS", "NUEVA"}) {
        SCOPED_TRACE(nuevo);
        const Ejecucion copia = Ejecutar(QStringList{QStringLiteral("--copy"), QStringLiteral("VENTAS"),
                                                     QStringLiteral("--to"), QString::fromLatin1(nuevo),
                                                     QStringLiteral("--replace")}
                                         << Conexion());
        ASSERT_TRUE(copia.terminoNormal) << Mostrar(copia);
        EXPECT_EQ(copia.codigo, SalidaConsola::BaseDatos) << Mostrar(copia);
        EXPECT_TRUE(copia.errores.contains(QStringLiteral("fila rechazada por la prueba"))) << Mostrar(copia);
        // Standard error names the failing statement.
        EXPECT_TRUE(copia.errores.contains(QStringLiteral("Sentencia: INSERT INTO"))) << Mostrar(copia);
        EXPECT_FALSE(copia.errores.contains(MensajeCopia::Exito)) << Mostrar(copia);
        EXPECT_TRUE(copia.salida.isEmpty()) << Mostrar(copia);
    }
    // The replaced interface is as it was, and nothing of either copy is stored.
    EXPECT_EQ(TodoElContenido(), antes);
}

// An SQLite file has no login: the servers only.
class ProgramaEnConsolaConLogin : public ProgramaEnConsola {};

TEST_P(ProgramaEnConsolaConLogin, WrongPasswordExits3WithoutShowingThePassword) {
    // A wrong password, checked below never to appear on either output.
    const QString equivocada = QStringLiteral("Equivocada-7319-xq");
    // The data source name comes from the environment variable named for this server.
    const QString conexion = QStringLiteral("@DbName=%1;@Usuario=%2;@Password=%3;")
                                 .arg(qEnvironmentVariable(Servidor(motor()).variableDsn), UsuarioServidor(), equivocada);

    const Ejecucion lista = Ejecutar({QStringLiteral("--list"), conexion});

    ASSERT_TRUE(lista.terminoNormal) << Mostrar(lista);
    EXPECT_EQ(lista.codigo, SalidaConsola::BaseDatos) << Mostrar(lista);
    EXPECT_TRUE(lista.errores.contains(QStringLiteral("No se pudo abrir la conexión"))) << Mostrar(lista);
    EXPECT_FALSE(lista.errores.contains(equivocada)) << Mostrar(lista);
    EXPECT_FALSE(lista.salida.contains(equivocada)) << Mostrar(lista);
}

#ifdef Q_OS_LINUX
// Holds the write lock of the database (SQLite: the transaction takes it at
// its beginning) or of the header table (PostgreSQL: the table in exclusive
// mode; MariaDB: its rows and gaps, by a locking read) until destroyed: a
// copy started meanwhile waits at its first write, past its start-up.
class EscrituraRetenida {
public:
    // The connection is the one ObjDatos keeps open, not owned by this object.
    explicit EscrituraRetenida(Motor motor) : conexion_(ObjDatos().ConexionAbierta()) {
        conexion_.IniciarTransaccion();
        if (motor == Motor::Postgres)
            conexion_.Ejecutar(QStringLiteral("LOCK TABLE V_TA_INTERFACES IN EXCLUSIVE MODE"));
        else if (motor == Motor::MariaDb)
            conexion_.Ejecutar(QStringLiteral("SELECT COUNT(*) FROM V_TA_INTERFACES FOR UPDATE"));
    }
    // Rolling back releases the lock, having written nothing.
    ~EscrituraRetenida() { conexion_.DeshacerTransaccion(); }
    EscrituraRetenida(const EscrituraRetenida&) = delete;
    EscrituraRetenida& operator=(const EscrituraRetenida&) = delete;

private:
    Conexion& conexion_;
};

// The arguments of a running process as the machine's process list shows them.
QByteArray LineaDeProceso(qint64 pid) {
    // /proc/<pid>/cmdline holds the arguments separated by zero bytes. It is empty when it cannot
    // be read, for instance once the process is gone.
    QFile archivo(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Watches a running program until `clave` is gone from its process-list
// entry; true when it went while the program was still running.
bool ClaveBorradaMientrasCorre(QProcess& proceso, const QString& clave) {
    EXPECT_TRUE(proceso.waitForStarted(kEsperaMaximaMs)) << proceso.errorString().toStdString();
    // A guard against a program that never blanks it, not a measure of speed.
    const QDeadlineTimer limite(60'000);
    while (proceso.state() == QProcess::Running && !limite.hasExpired()) {
        const QByteArray linea = LineaDeProceso(proceso.processId());
        // An empty read is ignored rather than taken as the password vanishing. The state is
        // checked again so a program that has just ended does not count.
        if (!linea.isEmpty() && !linea.contains(clave.toLocal8Bit())) return proceso.state() == QProcess::Running;
        // A 20 ms pause that also notices the program ending.
        proceso.waitForFinished(20);
    }
    // Reached when the 60 s limit passed or the program ended with the password still shown.
    return false;
}

class ClaveEnLaListaDeProcesos : public ProgramaEnConsola {
protected:
    void SetUp() override {
        ProgramaEnConsola::SetUp();
        // Nothing to prepare when the base set-up skipped or failed.
        if (IsSkipped() || HasFatalFailure()) return;
        Sembrar(QStringLiteral("VENTAS"), 1);
        // An SQLite file needs no password; the program blanks one all the same.
        clave = EsSqlite() ? QStringLiteral("Secreto-4521-zq") : ClaveServidor();
        // On SQLite a password entry is added only so there is something to blank.
        conexion = EsSqlite() ? ArgumentosConexion() + QStringLiteral("@Password=%1;").arg(clave)
                              : ArgumentosConexion();
        // The watch needs a non-empty password to look for.
        ASSERT_FALSE(clave.isEmpty());
    }

    QString clave;
    QString conexion;
};

TEST_P(ClaveEnLaListaDeProcesos, CommandLineBlanksItOnceConnected) {
    QProcess proceso;
    {
        // With the write held, the copy stalls at its first write after connecting. The password
        // must vanish during that stall, which shows it is blanked once connected rather than at
        // exit.
        const EscrituraRetenida retenida(motor());
        Iniciar(proceso, {QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"),
                          QStringLiteral("NUEVA"), conexion});
        // Leaving this scope releases the write, so the copy can finish.
        EXPECT_TRUE(ClaveBorradaMientrasCorre(proceso, clave));
    }
    // Once the write is released the copy goes on as usual.
    const Ejecucion copia = Esperar(proceso);
    ASSERT_TRUE(copia.terminoNormal) << Mostrar(copia);
    EXPECT_EQ(copia.codigo, SalidaConsola::Hecho) << Mostrar(copia);
    // One header and one row in each of the four child tables.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("NUEVA")), 5);
}

TEST_P(ClaveEnLaListaDeProcesos, DialogBlanksItOnceConnected) {
    QProcess proceso;
    // The offscreen platform lets the dialog open without a display, unlike the command line runs.
    QProcessEnvironment entorno = EntornoSinPantalla();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    // The window waits for its operator, so the program keeps running.
    proceso.start(QStringLiteral(UTL_EXECUTABLE), {conexion});

    EXPECT_TRUE(ClaveBorradaMientrasCorre(proceso, clave));

    // The window never closes on its own, so the process is killed.
    proceso.kill();
    proceso.waitForFinished(kEsperaMaximaMs);
}

// Runs on every engine; the /proc reading limits it to Linux.
INSTANTIAR_EN_MOTORES(ClaveEnLaListaDeProcesos);
#endif

// Runs on every engine, SQLite included.
INSTANTIAR_EN_MOTORES(ProgramaEnConsola);
// The login tests run on the servers only.
INSTANTIAR_EN_SERVIDORES(ProgramaEnConsolaConLogin);

// Help needs no connection and must mention every option, entry and file. For each exit code there
// must be a line of two blanks, the code, two blanks and then text.
TEST(ProgramaSinBase, HelpDocumentsEveryOptionAndExitCodeWithoutADatabase) {
    const Ejecucion ayuda = Ejecutar({QStringLiteral("--help")});

    ASSERT_TRUE(ayuda.terminoNormal) << Mostrar(ayuda);
    EXPECT_EQ(ayuda.codigo, SalidaConsola::Hecho) << Mostrar(ayuda);
    for (const char* texto : {"--list", "--copy ORIGEN", "--to NUEVO", "--replace", "--dry-run", "--help", "--version",
                              "@DbName=", "@Usuario=", "@Password=", "@Server=", "CommLog", "Ejemplos:", "Archivos:",
                              "CN000pr.INI", "/etc/utlinterf/", "consultas.qlx", "~/.local/share/utlinterf/"})
        EXPECT_TRUE(ayuda.salida.contains(QString::fromUtf8(texto))) << texto;
    for (int codigo : {SalidaConsola::Hecho, SalidaConsola::Rechazada, SalidaConsola::Uso, SalidaConsola::BaseDatos})
        EXPECT_TRUE(ayuda.salida.contains(QRegularExpression(QStringLiteral("\\n  %1  \\S").arg(codigo)))) << codigo;
    EXPECT_TRUE(ayuda.errores.isEmpty()) << Mostrar(ayuda);
}

TEST(ProgramaSinBase, VersionPrintsTheNameAndTheBuiltVersionWithoutADatabase) {
    const Ejecucion version = Ejecutar({QStringLiteral("--version")});

    ASSERT_TRUE(version.terminoNormal) << Mostrar(version);
    EXPECT_EQ(version.codigo, SalidaConsola::Hecho) << Mostrar(version);
    EXPECT_EQ(version.Lineas(), QStringList{QStringLiteral("utlinterf ") + QLatin1String(kVersionPrograma)});
    // The built version must be three dot-separated numbers, such as 1.2.3.
    EXPECT_TRUE(QString::fromLatin1(kVersionPrograma).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))))
        << kVersionPrograma;
    EXPECT_TRUE(version.errores.isEmpty()) << Mostrar(version);
}

#ifdef Q_OS_LINUX
TEST(ProgramaSinBase, DialogWithoutADisplayExplainsAndExits2) {
    // A connection entry with no option opens the dialog. The environment has no display, so the
    // program must explain and exit with code 2.
    const Ejecucion dialogo = Ejecutar({QStringLiteral("@DbName=contab.db;")});

    ASSERT_TRUE(dialogo.terminoNormal) << Mostrar(dialogo);
    EXPECT_EQ(dialogo.codigo, 2) << Mostrar(dialogo);
    EXPECT_TRUE(dialogo.errores.contains(QStringLiteral("xvfb-run -a utlinterf"))) << Mostrar(dialogo);
    EXPECT_TRUE(dialogo.errores.contains(QStringLiteral("utlinterf --help"))) << Mostrar(dialogo);
}
#endif

}  // namespace
