/*
 * Drives Inicio_Sistema against replaced singletons. The fixture installs a recording ClsDatos and
 * fresh ClsArranque, ClsConsultas and ClsSistema objects through Unico<T>::Sustituir, points the
 * settings reader at a temporary folder, and starts up with a given command line. Tests then read
 * the calls the data object received, the globals SeccionIni and BarrasPlanas, and the events the
 * scripted operator recorded. Arrancar swallows ProgramaTerminado so the state reached before the
 * end can still be checked.
 */
#include "framework/error_sistema.h"
#include "framework/obj_arranque.h"
#include "framework/obj_consultas.h"
#include "framework/obj_datos.h"
#include "framework/obj_ini.h"
#include "framework/obj_sistema.h"
#include "framework/obj_utiles.h"
#include "framework/proceso.h"
#include "framework/unico.h"
#include "startup/globales.h"
#include "startup/inicio_sistema.h"
#include "support/impresion_qt.h"
#include "support/operador_guionado.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what the start-up does with the data object.
class DatosRegistrados : public ClsDatos {
public:
    QStringList llamadas;
    bool abierta = false;
    // abreAlConectar decides what Conectar leaves in abierta, so a connection can be made not to
    // open. fallaConectado5 makes Conectado throw instead of answering.
    bool abreAlConectar = true;
    bool fallaConectado5 = false;

    void Usuario(const QString& v) override { llamadas << "Usuario=" + v; }
    // Unlike the other setters, this one also passes the value on to ClsDatos::BaseDatos.
    void BaseDatos(const QString& v) override { llamadas << "BaseDatos=" + v; ClsDatos::BaseDatos(v); }
    void Clave(const QString& v) override { llamadas << "Clave=" + v; }
    void Servidor(const QString& v) override { llamadas << "Servidor=" + v; }
    bool Conectado() const override {
        if (fallaConectado5) throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("5"));
        return abierta;
    }
    void Conectar(bool, int) override {
        llamadas << QStringLiteral("Conectar");
        abierta = abreAlConectar;
    }
};

class SistemaQueFalla : public ClsSistema {
public:
    int numero = NumeroError::LlamadaNoValida;
    // Throws with the number held in numero, so one class serves both the error that is stepped
    // over and the one that stops start-up.
    QString SeccionParte1() override { throw ErrorSistema(numero, QStringLiteral("sin sección")); }
};

class InicioSistema : public ::testing::Test {
protected:
    OperadorGuionado operador;
    QTemporaryDir carpeta;
    DatosRegistrados* datos = nullptr;

    void SetUp() override {
        auto nuevos = std::make_unique<DatosRegistrados>();
        // A raw pointer is kept before ownership moves into Unico, so tests can set the flags and
        // read llamadas. It stays valid while the singleton holds the object.
        datos = nuevos.get();
        Unico<ClsDatos>::Sustituir(std::move(nuevos));
        Unico<ClsArranque>::Sustituir(std::make_unique<ClsArranque>());
        Unico<ClsConsultas>::Sustituir(std::make_unique<ClsConsultas>());
        Unico<ClsSistema>::Sustituir(std::make_unique<ClsSistema>());
        ObjIni().FijarCarpeta(carpeta.path());
        // An existing catalogue keeps the catalogue step out of these tests.
        QFile catalogo(carpeta.filePath(QStringLiteral("consultas.qlx")));
        ASSERT_TRUE(catalogo.open(QIODevice::WriteOnly));
        catalogo.close();
        // These globals outlive each test, so they are reset here; otherwise a value left by an
        // earlier test could satisfy the checks.
        BarrasPlanas = QVariant();
        SeccionIni.clear();
    }

    void Arrancar(const QString& comando) {
        Proceso().Fijar(carpeta.path(), comando);
        // ProgramaTerminado is swallowed so the test can go on to inspect what start-up did before
        // it ended the program.
        try {
            Inicio_Sistema();
        } catch (const ProgramaTerminado&) {
        }
    }

    void EscribirIni(const QByteArray& contenido) {
        QFile ini(carpeta.filePath(QStringLiteral("CN000pr.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(contenido);
    }
};

TEST_F(InicioSistema, OpenConnectionLeavesTheCommandLineUnread) {
    datos->abierta = true;
    Arrancar(QStringLiteral("@DbName=OTRA;@Usuario=x;"));
    // With the connection already open, no setter and no Conectar was called, yet the later steps
    // still ran.
    EXPECT_TRUE(datos->llamadas.isEmpty());
    EXPECT_EQ(ObjArranque().CarpetaAplicacion(), ObjUtiles().NormalizarRuta(carpeta.path()));
    EXPECT_TRUE(ObjConsultas().Indicador());
    EXPECT_TRUE(ObjConsultas().ArchivoConsultas().endsWith(QStringLiteral("consultas.qlx")));
}

TEST_F(InicioSistema, ValuesReachTheDataObjectInOrderBeforeConectar) {
    // Worked example: the Server value loses the spaces around it, and the Password keeps
    // everything after its first '=', giving p=1. Usuario, not given, arrives empty. The four
    // values come in the fixed order Usuario, BaseDatos, Clave, Servidor, whatever order the
    // command line used.
    Arrancar(QStringLiteral("@DbName=CONTA;@Server = SRV01 ;@Password=p=1;"));
    EXPECT_EQ(datos->llamadas, (QStringList{QStringLiteral("Usuario="), QStringLiteral("BaseDatos=CONTA"),
                                            QStringLiteral("Clave=p=1"), QStringLiteral("Servidor=SRV01"),
                                            QStringLiteral("Conectar")}));
    EXPECT_FALSE(operador.terminado);
}

TEST_F(InicioSistema, EmptyCommandLineStillHandsFourEmptyValues) {
    Arrancar(QString());
    EXPECT_EQ(datos->llamadas.size(), 5);
    EXPECT_EQ(datos->llamadas.last(), QStringLiteral("Conectar"));
}

TEST_F(InicioSistema, ConnectionThatDoesNotOpenEndsTheProgramWithTheReason) {
    datos->abreAlConectar = false;
    Arrancar(QStringLiteral("@DbName=CONTA;@Password=Secreta;"));
    EXPECT_TRUE(operador.terminado);
    ASSERT_EQ(operador.Eventos(QStringLiteral("MsgBox 16")).size(), 1);
    EXPECT_TRUE(operador.eventos.front().contains(QStringLiteral("CONTA")));
    // The closing message names the database but never contains the password.
    EXPECT_FALSE(operador.eventos.front().contains(QStringLiteral("Secreta")));
    EXPECT_TRUE(ObjArranque().CarpetaAplicacion().isEmpty());  // nothing after the end ran
}

TEST_F(InicioSistema, ErrorFiveWhileTestingTheConnectionCountsAsTheTestHolding) {
    datos->fallaConectado5 = true;
    Arrancar(QStringLiteral("@DbName=CONTA;"));
    // Both tests "held": the command line was read, and the program ended.
    EXPECT_TRUE(datos->llamadas.contains(QStringLiteral("BaseDatos=CONTA")));
    EXPECT_TRUE(operador.terminado);
}

struct CasoBarras {
    const char* nombre;
    QByteArray ini;
    double esperado;
};

TEST_F(InicioSistema, ToolbarStyleIsTheNumberAtTheStartOfTheSetting) {
    // No file or no entry gives the default of 1, and text that is not a number gives 0. A
    // lowercase section and key still match. ' 2.5 planas' gives 2.5 from its leading number.
    const CasoBarras casos[] = {
        {"no file", QByteArray(), 1.0},
        {"no entry", "[CONTABLE|UTLINTERF]\nOtra=3\n", 1.0},
        {"zero", "[CONTABLE|UTLINTERF]\nFlatToolbars=0\n", 0.0},
        {"not a number", "[contable|utlinterf]\nflattoolbars=abc\n", 0.0},
        {"number then text", "[CONTABLE|UTLINTERF]\nFlatToolbars= 2.5 planas\n", 2.5},
    };
    for (const CasoBarras& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The file from the previous round is removed, so the no-file case really starts without
        // one.
        QFile::remove(carpeta.filePath(QStringLiteral("CN000pr.INI")));
        if (!caso.ini.isNull()) EscribirIni(caso.ini);
        datos->abierta = true;
        Arrancar(QString());
        EXPECT_EQ(SeccionIni, QStringLiteral("CONTABLE|UTLINTERF"));
        // The value is stored as a double in every case, including the 0 read from non-numeric
        // text.
        EXPECT_EQ(BarrasPlanas.metaType().id(), QMetaType::Double);
        EXPECT_EQ(BarrasPlanas.toDouble(), caso.esperado);
    }
}

TEST_F(InicioSistema, ErrorFiveAtAStepIsSteppedOver) {
    Unico<ClsSistema>::Sustituir(std::make_unique<SistemaQueFalla>());
    datos->abierta = true;
    Arrancar(QString());
    EXPECT_TRUE(SeccionIni.isEmpty());                       // the step's work was dropped
    EXPECT_FALSE(ObjArranque().CarpetaAplicacion().isEmpty());  // later steps ran
    EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox")).isEmpty());
}

TEST_F(InicioSistema, AnyOtherErrorStopsTheStartUpAndTellsTheOperator) {
    auto sistema = std::make_unique<SistemaQueFalla>();
    sistema->numero = NumeroError::Desbordamiento;
    Unico<ClsSistema>::Sustituir(std::move(sistema));
    datos->abierta = true;
    Arrancar(QString());
    EXPECT_FALSE(BarrasPlanas.isValid());                   // step 5 never ran
    EXPECT_TRUE(ObjArranque().CarpetaAplicacion().isEmpty());
    ASSERT_EQ(operador.eventos.size(), 1);  // no option lookup ran either
    EXPECT_TRUE(operador.eventos.front().contains(QStringLiteral("sin sección")));
    // A stopping error tells the operator but does not end the program.
    EXPECT_FALSE(operador.terminado);
}

TEST(NumeroAlInicio, ReadsLikeThePlatform) {
    EXPECT_EQ(NumeroAlInicio(QStringLiteral("1")), 1.0);
    // Blanks inside are skipped, so ' 1 2' reads as 12. Reading stops at the first character that
    // cannot continue the number, and no number at all gives 0.
    EXPECT_EQ(NumeroAlInicio(QStringLiteral(" 1 2")), 12.0);
    EXPECT_EQ(NumeroAlInicio(QStringLiteral("-3.5e1x")), -35.0);
    EXPECT_EQ(NumeroAlInicio(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(NumeroAlInicio(QStringLiteral("x1")), 0.0);
    EXPECT_EQ(NumeroAlInicio(QString()), 0.0);
}

}  // namespace
