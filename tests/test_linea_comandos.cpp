/*
 * Checks how LeerLineaComandos pulls the server, database, user and password out of a free command
 * line of @Key=value; entries into a ValoresConexion. A table of lines fixes the reading rules,
 * and one long line tests offsets beyond 32767. Two tests swap the program's ClsUtiles through
 * Unico<ClsUtiles>::Sustituir so that QuitarCaracter throws. They show that a LlamadaNoValida
 * error leaves each value with its equals sign and trimmed, while any other error leaves
 * LeerLineaComandos at once.
 */
#include "startup/linea_comandos.h"

#include "framework/error_sistema.h"
#include "framework/obj_utiles.h"
#include "framework/unico.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// All four fields are compared separately, so a failure names the one that differs.
void EsperarValores(const ValoresConexion& leidos, const ValoresConexion& esperados) {
    EXPECT_EQ(leidos.servidor, esperados.servidor);
    EXPECT_EQ(leidos.baseDatos, esperados.baseDatos);
    EXPECT_EQ(leidos.usuario, esperados.usuario);
    EXPECT_EQ(leidos.clave, esperados.clave);
}

// Blanks around the equals sign and before the semicolon are dropped: "@Server = SRV01 ;" gives
// "SRV01".
TEST(LineaComandos, EjemploConBlancosAlrededorDelIgual) {
    const ValoresConexion valores = LeerLineaComandos(QStringLiteral("@DbName=CONTA;@Server = SRV01 ;"));

    EsperarValores(valores, {QStringLiteral("SRV01"), QStringLiteral("CONTA"), QString(), QString()});
}

// The expected values are UTF-8 strings, with "" for a key that is not found or is empty.
struct CasoLinea {
    const char* nombre;
    const char* linea;  // UTF-8
    const char* servidor;
    const char* baseDatos;
    const char* usuario;
    const char* clave;
};

// gtest finds this PrintTo for the parameter type and prints only the case name in failure
// messages.
void PrintTo(const CasoLinea& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class LineaComandosCasos : public ::testing::TestWithParam<CasoLinea> {};

TEST_P(LineaComandosCasos, LeeLasCuatroClaves) {
    const CasoLinea& caso = GetParam();

    const ValoresConexion valores = LeerLineaComandos(QString::fromUtf8(caso.linea));

    EsperarValores(valores, {QString::fromUtf8(caso.servidor), QString::fromUtf8(caso.baseDatos),
                             QString::fromUtf8(caso.usuario), QString::fromUtf8(caso.clave)});
}

// The cases fix these rules: keys match in any case, and the first entry of a key wins.
// @UsuarioLogeado is not taken as @Usuario. A value ends at the first semicolon, even inside
// braces, and a value with no semicolon after it stays empty. Only spaces are trimmed, so tabs
// around a value stay, while a tab before = means there is no entry. For example, "@DbName=a
// @Server=s;" gives DbName "a @Server=s" and Server "s".
const CasoLinea kCasosLinea[] = {
    {"CuatroClavesEnCualquierOrden", "@Password=pw;@Usuario=ana;@DbName=CONTA;@Server=SRV01;", "SRV01", "CONTA", "ana", "pw"},
    {"TextoAjenoSeIgnora", "utlinterf.exe /x @Server=s; basura @DbName=d;fin", "s", "d", "", ""},
    {"ClavesEnMinusculas", "@server=s;@dbname=d;@usuario=u;@password=p;", "s", "d", "u", "p"},
    {"ClavesEnMayusculas", "@SERVER=s;@DBNAME=d;@USUARIO=u;@PASSWORD=p;", "s", "d", "u", "p"},
    {"ClaveAusenteQuedaVacia", "@Server=s;", "s", "", "", ""},
    {"LineaVacia", "", "", "", "", ""},
    {"SoloBlancos", "   ", "", "", "", ""},
    {"ValorVacio", "@DbName=;@Server=s;", "s", "", "", ""},
    {"ValorDeSoloBlancos", "@DbName=   ;", "", "", "", ""},
    {"SinPuntoYComaAlFinal", "@Server=s;@Usuario=u;@DbName=d", "s", "", "u", ""},
    {"SinPuntoYComaLaPrimeraBuscada", "@DbName=d;@Server=s", "", "d", "", ""},
    {"BlancosAlrededorDelIgualYAntesDelPuntoYComa", "@Server   =   mi servidor   ;", "mi servidor", "", "", ""},
    {"TabuladoresDelValorQuedan", "@Server=\tsrv\t;", "\tsrv\t", "", "", ""},
    {"TabuladorAntesDelIgualNoEsEntrada", "@Server\t=srv;", "", "", "", ""},
    {"BlancosInterioresQuedan", "@Usuario=Juan  Pérez;", "", "", "Juan  Pérez", ""},
    {"PuntoYComaTerminaElValor", "@Password=ab;cd;", "", "", "", "ab"},
    {"PuntoYComaSiempreTerminaElValor", "@DbName=a @Server=s;", "s", "a @Server=s", "", ""},
    {"ClaveRepetidaCuentaLaPrimera", "@Usuario=uno;@Usuario=dos;", "", "", "uno", ""},
    {"UsuarioLogeadoAntesDeUsuario", "@UsuarioLogeado=x;@Usuario=pepe;", "", "", "pepe", ""},
    {"UsuarioLogeadoDespuesDeUsuario", "@Usuario=pepe;@UsuarioLogeado=x;", "", "", "pepe", ""},
    {"SoloUsuarioLogeado", "@UsuarioLogeado=x;", "", "", "", ""},
    {"ClaveDentroDeOtroValor", "@Menu=@Usuario;@Usuario=ana;", "", "", "ana", ""},
    {"PuntoYComaAntesDeLaClave", ";;@Server=s;", "s", "", "", ""},
    {"IgualDentroDelValorQueda", "@Password=a=b;", "", "", "", "a=b"},
    {"CadenaDeConexionComoValor", "@DbName=DRIVER={PostgreSQL};", "", "DRIVER={PostgreSQL}", "", ""},
    {"LlavesSobreviven", "@Server={srv};@Password={p}w};", "{srv}", "", "", "{p}w}"},
    {"EntradasAdicionalesSeIgnoran", "@ParametroAdicional=1;@Menu=2;@UsuarioLogeado=3;@Caja=4;", "", "", "", ""},
    {"ClaveSinIgualNoEsEntrada", "@Server srv;", "", "", "", ""},
    {"ClaveAlFinalDelTexto", "@Server", "", "", "", ""},
    {"ClaveYBlancosAlFinal", "@Server   ", "", "", "", ""},
    {"IgualAlFinalDelTexto", "@Server=", "", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Casos, LineaComandosCasos, ::testing::ValuesIn(kCasosLinea),
                         [](const ::testing::TestParamInfo<CasoLinea>& info) {
                             return std::string(info.param.nombre);
                         });

// Positions and lengths beyond the range of a 16-bit integer.
TEST(LineaComandos, LineaDeMasDe32767Caracteres) {
    // The password value alone is 33000 characters and @Usuario starts at offset 68012, so both a
    // length and a position exceed 32767.
    const QString relleno(35000, QLatin1Char('x'));
    const QString valorLargo(33000, QLatin1Char('v'));
    const QString linea = QStringLiteral("@Password=") + valorLargo + QStringLiteral(";") + relleno +
                          QStringLiteral(" @Usuario=lejos; ") + QString(5000, QLatin1Char('y')) +
                          QStringLiteral("@Server=final;");
    ASSERT_GT(linea.size(), 40000);
    ASSERT_GT(linea.indexOf(QStringLiteral("@Usuario")), 32767);

    const ValoresConexion valores = LeerLineaComandos(linea);

    EsperarValores(valores, {QStringLiteral("final"), QString(), QStringLiteral("lejos"), valorLargo});
}

// Puts a derived utilities object in place of the program's one for a test,
// and a plain one back afterwards.
class UtilesSustituidos {
public:
    // The swap lasts for the object's lifetime; the destructor installs a new plain ClsUtiles
    // rather than the one that was there before.
    explicit UtilesSustituidos(std::unique_ptr<ClsUtiles> sustituto) {
        Unico<ClsUtiles>::Sustituir(std::move(sustituto));
    }
    ~UtilesSustituidos() { Unico<ClsUtiles>::Sustituir(std::make_unique<ClsUtiles>()); }
    // Copying is deleted so the restore runs only once.
    UtilesSustituidos(const UtilesSustituidos&) = delete;
    UtilesSustituidos& operator=(const UtilesSustituidos&) = delete;
};

// QuitarCaracter fails with the given error number and counts its calls.
class UtilesQueFallan : public ClsUtiles {
public:
    // llamadas must outlive this object; each call increments it before throwing.
    UtilesQueFallan(int numero, int* llamadas) : numero_(numero), llamadas_(llamadas) {}

    QString QuitarCaracter(const QString&, const QString&, int, int) override {
        ++*llamadas_;
        throw ErrorSistema(numero_, QStringLiteral("fallo de prueba"));
    }

private:
    int numero_;
    int* llamadas_;
};

TEST(LineaComandos, FalloDeLlamadaAlQuitarElIgualDejaElValorCortadoSinEspacios) {
    int llamadas = 0;
    const UtilesSustituidos sustitucion(std::make_unique<UtilesQueFallan>(NumeroError::LlamadaNoValida, &llamadas));

    // Three keys are present and Password is absent, so QuitarCaracter is called three times. Each
    // value keeps its equals sign with outer spaces trimmed: " = SRV01 " gives "= SRV01", and the
    // empty @Usuario= gives "=".
    const ValoresConexion valores = LeerLineaComandos(QStringLiteral("@DbName=CONTA;@Server = SRV01 ;@Usuario=;"));

    EsperarValores(valores, {QStringLiteral("= SRV01"), QStringLiteral("=CONTA"), QStringLiteral("="), QString()});
    EXPECT_EQ(llamadas, 3);
}

TEST(LineaComandos, OtroErrorAlQuitarElIgualSalePorArriba) {
    int llamadas = 0;
    const UtilesSustituidos sustitucion(std::make_unique<UtilesQueFallan>(NumeroError::Desbordamiento, &llamadas));

    try {
        // The overflow from the first key read must leave the call, and no later key is read, so
        // there is one call in all.
        LeerLineaComandos(QStringLiteral("@Server=s;@DbName=d;@Usuario=u;@Password=p;"));
        FAIL() << "the overflow error did not leave LeerLineaComandos";
    } catch (const ErrorSistema& error) {
        EXPECT_EQ(error.Numero(), NumeroError::Desbordamiento);
    }
    EXPECT_EQ(llamadas, 1) << "keys after the failing one were still read";
}

}  // namespace
