// Hostile values where the program meets the outside: names on the
// administrators' command line, and connection values that try to add
// attributes of their own to the ODBC connection string.

#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "support/interfaces_prueba.h"
#include "support/programa_prueba.h"

#include <QProcess>

namespace {

class ValoresHostiles : public PruebaInterfaces {};

TEST_P(ValoresHostiles, NamesOnTheCommandLineAreCopiedExactlyOrRefusedCleanly) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    const QStringList antes = TodoElContenido();
    struct Caso {
        const char* que;
        QString nombre;
        bool cabeEnServidor;
    };
    const Caso casos[] = {
        {"quotes and semicolons", QStringLiteral("O'Brien;\"x\""), true},
        {"backslashes", QStringLiteral("a\\'b\\"), true},
        {"statement injection", QStringLiteral("x'); DROP TABLE V_TA_INTERFACES; --"), true},
        {"pattern characters", QStringLiteral("%_%"), true},
        {"control characters", QStringLiteral("a\x01" "b\x1f" "c"), true},
        {"looks like an option's value", QStringLiteral("-x"), true},
        {"10,000 characters", QString(10000, QLatin1Char('L')), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        const Ejecucion ejecucion = Ejecutar(
            {QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"), caso.nombre, ArgumentosConexion()});
        EXPECT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
        if (EsSqlite() || caso.cabeEnServidor) {
            EXPECT_EQ(ejecucion.codigo, 0) << Mostrar(ejecucion);
            EXPECT_EQ(CuantasEnTotal(caso.nombre), 5);
            BorrarInterface(caso.nombre);
        } else {
            EXPECT_EQ(ejecucion.codigo, 3) << Mostrar(ejecucion);
            EXPECT_TRUE(ejecucion.errores.contains(QStringLiteral("Sentencia"))) << Mostrar(ejecucion);
        }
        EXPECT_EQ(TodoElContenido(), antes);
    }
}

TEST_P(ValoresHostiles, InvalidUtf8InANameNeverCrashesTheProgram) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    // Bytes that are no UTF-8 at all, as a shell would pass them.
    const Ejecucion ejecucion = Ejecutar({QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"),
                                          QString::fromLatin1("\xff\xfe\xc3("), ArgumentosConexion()});
    EXPECT_TRUE(ejecucion.terminoNormal) << Mostrar(ejecucion);
    EXPECT_TRUE(ejecucion.codigo == 0 || ejecucion.codigo == 3) << Mostrar(ejecucion);
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS")), 5);
}

INSTANTIAR_EN_MOTORES(ValoresHostiles);

// Connection values go into the ODBC connection string; whatever they hold,
// they must stay values and never become attributes of their own.
class ConexionHostil : public ::testing::TestWithParam<Motor> {};

TEST_P(ConexionHostil, ADataSourceNameCannotAddAttributes) {
    const ServidorDePrueba& servidor = Servidor(GetParam());
    const std::optional<QString> origen = OrigenDeDatos(GetParam());
    if (!origen) return;
    const QString dsn = *origen;
    for (const QString& nombre : {dsn + QStringLiteral(";UID=postgres"), dsn + QStringLiteral(";UID=root"),
                                  QStringLiteral("{") + dsn + QStringLiteral("}"),
                                  dsn + QStringLiteral("};DRIVER={PostgreSQL Unicode"),
                                  dsn + QStringLiteral("};DRIVER={MariaDB Unicode"), QStringLiteral("x=") + dsn}) {
        SCOPED_TRACE(nombre.toStdString());
        ObjDatos().BaseDatos(nombre);
        ObjDatos().Usuario(qEnvironmentVariable(servidor.variableUsuario));
        ObjDatos().Clave(qEnvironmentVariable(servidor.variableClave));
        ObjDatos().Conectar(false, 3);
        EXPECT_FALSE(ObjDatos().Conectado()) << "a name that is no data source opened a connection";
        ObjDatos().Desconectar();
    }
}

INSTANTIAR_EN_SERVIDORES(ConexionHostil);

// A password holding the connection string's own characters reaches the
// server intact: the account's password is changed to one for the test.
class ClaveHostil : public PruebaConBase {
protected:
    void TearDown() override {
        if (!original_.isEmpty() && ObjDatos().Conectado()) CambiarClave(original_);
        PruebaConBase::TearDown();
    }

    // Changes the test account's own password.
    void CambiarClave(QString clave) {
        clave.replace(QLatin1Char('\''), QLatin1String("''"));
        if (EsMariaDb()) {
            clave.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            Sql(QStringLiteral("SET PASSWORD = PASSWORD('%1')").arg(clave));
        } else {
            Sql(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(UsuarioServidor(), clave));
        }
    }

    // The account the session logged in as, without MariaDB's "@host".
    QString UsuarioDeLaSesion() {
        return Escalar(EsMariaDb() ? QStringLiteral("SELECT CURRENT_USER()") : QStringLiteral("SELECT current_user"))
            .toString()
            .section(QLatin1Char('@'), 0, 0);
    }

    QString original_;
};

TEST_P(ClaveHostil, APasswordWithSeparatorsAndBracesConnects) {
    const QString rara = QStringLiteral("p;w{d}}=x ;UID=otro");
    original_ = ClaveServidor();
    CambiarClave(rara);
    ObjDatos().Desconectar();
    ObjDatos().Clave(rara);
    ObjDatos().Conectar(false, 3);
    ASSERT_TRUE(ObjDatos().Conectado()) << ObjDatos().MotivoDesconexion().toStdString();
    EXPECT_EQ(UsuarioDeLaSesion(), UsuarioServidor());
}

INSTANTIAR_EN_SERVIDORES(ClaveHostil);

}  // namespace
