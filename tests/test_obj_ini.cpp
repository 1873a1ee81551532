/*
 * Tests the settings reader ClsIni, whose LeerIni looks up a key in one section of a named file
 * and returns the caller's default when the file, section or key is missing. Each test gets its
 * own temporary folder, set with FijarCarpeta, and writes the file's raw bytes there before
 * reading. The scripted operator records every message the reader shows, and the tests expect none
 * unless a file exists but cannot be read. Two tables drive the parametrised cases: file contents,
 * and the letter case of the file name. The remaining tests cover which folder a name resolves in,
 * the shared instance from ObjIni, and the one-warning-per-file rule.
 */
#include "framework/obj_ini.h"
#include "framework/operador.h"
#include "support/operador_guionado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// The name every test asks for; its mixed case lets the file-name cases put a differently spelled
// name on disk.
const QString kArchivo = QStringLiteral("CN000pr.INI");
// A value no test file holds, so a returned default can never be mistaken for a value read from
// the file, empty ones included.
const QString kDefecto = QStringLiteral("<predeterminado>");

// Writes the bytes untouched, with no text conversion, so byte-order marks, NULs and bytes that
// are not UTF-8 reach the disk as given. The assertions end only this helper; the calling test
// still runs its checks.
void Escribir(const QString& ruta, QByteArrayView bytes) {
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)) << ruta.toStdString();
    // Comparing the written count with the size catches a short write, which would otherwise leave
    // a truncated file and a misleading failure further on.
    ASSERT_EQ(archivo.write(bytes.data(), bytes.size()), bytes.size());
}

// The recorded events as one text, so a failure shows them readably.
std::string Eventos(const OperadorGuionado& operadorGuionado) {
    // With no events the join gives an empty text, which is what most tests compare against.
    return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

// The exact text the operator records for an unreadable file: style, title, the path with native
// separators and the reason. Tests compare it literally, so any change to the reader's wording has
// to be repeated here.
QString AvisoIlegible(const QString& ruta, const QString& motivo) {
    return QStringLiteral("MsgBox %1 %2: No se puede leer el archivo de configuración «%3»: %4. "
                          "Se usan los valores predeterminados.")
        .arg(Estilo::Exclamacion)
        .arg(TituloAviso, QDir::toNativeSeparators(ruta), motivo);
}

// A settings folder of its own for each test, with a scripted operator that
// records any message.
class ObjIniPrueba : public ::testing::Test {
protected:
    // The temporary folder is removed when the fixture is destroyed, so no file written by one
    // test is seen by another.
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        // Relative names passed to LeerIni resolve inside this folder from here on.
        ini.FijarCarpeta(carpeta.path());
    }

    QString Ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

    QTemporaryDir carpeta;
    ClsIni ini;
    // Its events are the messages the reader shows while the test runs; tests end by checking
    // them.
    OperadorGuionado operadorGuionado;
};

// One file's content, one question, one answer. The content is bytes, so a
// row can hold a byte-order mark, a NUL or bytes that are not UTF-8.
struct CasoIni {
    const char* nombre;
    // A string_view rather than a C string, so embedded NULs count towards the length; the table's
    // sv literals keep them.
    std::string_view contenido;
    const char* seccion;
    const char* clave;
    const char* esperado;  // UTF-8; nullptr: the default comes back
};

// Prints only the case's name, so a failing case does not dump its binary content into the test
// output.
void PrintTo(const CasoIni& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class ObjIniContenido : public ObjIniPrueba, public ::testing::WithParamInterface<CasoIni> {};

TEST_P(ObjIniContenido, DevuelveElValorOElPredeterminado) {
    const CasoIni& caso = GetParam();
    // The size is passed explicitly, so bytes after an embedded NUL are written too.
    Escribir(Ruta(kArchivo), QByteArrayView(caso.contenido.data(), qsizetype(caso.contenido.size())));

    const QString leido =
        ini.LeerIni(kArchivo, QString::fromUtf8(caso.seccion), QString::fromUtf8(caso.clave), kDefecto);

    // A null esperado means the reader must fall back to kDefecto.
    const QString esperado = caso.esperado ? QString::fromUtf8(caso.esperado) : kDefecto;
    EXPECT_EQ(leido, esperado);
    // No content here counts as unreadable, not even binary junk: a file that opens never produces
    // a warning.
    EXPECT_EQ(Eventos(operadorGuionado), "");
}

// Rules the cases fix: ';' starts a comment only at the start of a line; quotes are stripped only
// as a matching pair around the whole value; only the first occurrence of a section and of a key
// counts, so a later [s] is not searched; CR, LF and CRLF each end a line; an empty value is
// returned as empty, not as the default.
const CasoIni kCasosIni[] = {
    {"ValorSimple", "[CONTABLE]\r\nServidor=SRV01\r\n"sv, "CONTABLE", "Servidor", "SRV01"},
    {"SeccionConBarra", "[CONTABLE]\nRuta=a\n[CONTABLE|UTLINTERF]\nRuta=b\n"sv, "CONTABLE|UTLINTERF", "Ruta", "b"},
    {"SeccionSinDistinguirMayusculas", "[Contable|UtlInterf]\nA=1\n"sv, "CONTABLE|utlinterf", "A", "1"},
    {"ClaveSinDistinguirMayusculas", "[S]\nservidor=x\n"sv, "S", "SERVIDOR", "x"},
    {"BlancosDentroDeLosCorchetes", "[ \tCONTABLE  ]\nA=1\n"sv, "CONTABLE", "A", "1"},
    {"BlancosAntesDeLaCabecera", "  \t[S]\nA=1\n"sv, "S", "A", "1"},
    {"BlancosAlrededorDeClaveYValor", "[S]\n \t Clave \t=\t valor con blancos \t \n"sv, "S", "Clave", "valor con blancos"},
    {"ComillasDoblesSeQuitan", "[S]\nA=\" con blancos \"\n"sv, "S", "A", " con blancos "},
    {"ComillasSimplesSeQuitan", "[S]\nA='x'\n"sv, "S", "A", "x"},
    {"ComillasSinParejaQuedan", "[S]\nA=\"x\n"sv, "S", "A", "\"x"},
    {"ComillasDistintasQuedan", "[S]\nA=\"x'\n"sv, "S", "A", "\"x'"},
    {"ComillasInterioresQuedan", "[S]\nA=a \"b\" c\n"sv, "S", "A", "a \"b\" c"},
    {"SoloUnaComilla", "[S]\nA=\"\n"sv, "S", "A", "\""},
    {"IgualesPosterioresQuedanEnElValor", "[S]\nDSN=DRIVER=x;UID=y\n"sv, "S", "DSN", "DRIVER=x;UID=y"},
    {"PuntoYComaEnElValorQueda", "[S]\nA=1 ; nota\n"sv, "S", "A", "1 ; nota"},
    {"ComentarioSeSalta", "[S]\n;A=1\nA=2\n"sv, "S", "A", "2"},
    {"ComentarioConBlancosDelante", "[S]\n \t;A=1\nA=2\n"sv, "S", "A", "2"},
    {"LineaSinIgualSeIgnora", "[S]\nA\nA=2\n"sv, "S", "A", "2"},
    {"CabeceraSinCierreNoEsSeccion", "[S]\n[T\nA=1\n"sv, "S", "A", "1"},
    {"PrimeraAparicionDeLaSeccion", "[S]\nA=1\n[T]\nB=9\n[S]\nA=2\nB=3\n"sv, "S", "A", "1"},
    {"SegundaAparicionDeLaSeccionNoSeBusca", "[S]\nA=1\n[T]\n[s]\nB=3\n"sv, "S", "B", nullptr},
    {"PrimeraAparicionDeLaClave", "[S]\nA=1\na=2\n"sv, "S", "A", "1"},
    {"ValorVacioNoEsElPredeterminado", "[S]\nA=\nB=2\n"sv, "S", "A", ""},
    {"ValorDeSoloBlancosEsVacio", "[S]\nA= \t \n"sv, "S", "A", ""},
    {"ClaveAusente", "[S]\nA=1\n"sv, "S", "B", nullptr},
    {"SeccionAusente", "[S]\nA=1\n"sv, "T", "A", nullptr},
    {"ClaveDeOtraSeccion", "[T]\nA=1\n[S]\nB=2\n"sv, "S", "A", nullptr},
    {"ClaveAntesDeToda", "A=1\n[S]\nB=2\n"sv, "S", "A", nullptr},
    {"ArchivoVacio", ""sv, "S", "A", nullptr},
    {"FinDeLineaCRLF", "[S]\r\nA=1\r\nB=2\r\n"sv, "S", "B", "2"},
    {"FinDeLineaLF", "[S]\nA=1\nB=2"sv, "S", "A", "1"},
    {"FinDeLineaCRSolo", "[S]\rA=1\rB=2\r"sv, "S", "A", "1"},
    {"FinesDeLineaMezclados", "[T]\r\nA=0\n[S]\rA=1\r\n"sv, "S", "A", "1"},
    {"LineasVaciasEntreMedias", "[S]\r\n\r\n\n\rA=1\r\n"sv, "S", "A", "1"},
    {"Utf8", "[S]\nA=configuración año\n"sv, "S", "A", "configuración año"},
    {"Utf8ConMarcaDeOrden", "\xEF\xBB\xBF[S]\nA=año\n"sv, "S", "A", "año"},
    {"Windows1252", "[S]\nA=a\xF1o \x80 \x93x\x94\n"sv, "S", "A", "año € “x”"},
    {"Windows1252ConMarcaUtf8", "\xEF\xBB\xBF[S]\nA=a\xF1o\n"sv, "S", "A", "año"},
    {"Utf16ConMarcaDeOrden", "\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\xF1\0\r\0\n\0"sv, "S", "A", "ñ"},
    {"ByteNuloNoImpideLoDemas", "[S]\nA=x\0y\nB=2\n"sv, "S", "B", "2"},
    {"BasuraBinariaAntes", "\x00\xFF\xFE\x80\x9D\x81\r\x1A\x05\n[S]\nA=1\n"sv, "S", "A", "1"},
    {"BasuraBinariaEntreClaves", "[S]\n\xC3\x28\xFF\x00\x01=\x02\nA=\xE9\n"sv, "S", "A", "é"},
};

// Each case's test name is its nombre field.
INSTANTIATE_TEST_SUITE_P(Casos, ObjIniContenido, ::testing::ValuesIn(kCasosIni),
                         [](const ::testing::TestParamInfo<CasoIni>& info) { return std::string(info.param.nombre); });

// A settings file as the suite writes it: several sections, CRLF, ANSI text.
TEST_F(ObjIniPrueba, ArchivoRealConVariasSecciones) {
    // CRLF endings, a comment line first, a blank line and bytes outside ASCII, as a hand-edited
    // file has them.
    const QByteArray contenido =
        "; Configuraci\xF3n de la suite\r\n"
        "[GENERAL]\r\n"
        "Empresa=Distribuciones Ib\xE9ricas, S.A.\r\n"
        "Ejercicio = 2024\r\n"
        "\r\n"
        "[CONTABLE|UTLINTERF]\r\n"
        "Servidor=SRV01\r\n"
        "Base=\"C:\\Datos\\conta.db\"\r\n"
        "Tiempo=30\r\n"
        "Vacia=\r\n";
    Escribir(Ruta(kArchivo), contenido);

    // Lower-case section and key still find the upper-case entries.
    EXPECT_EQ(ini.LeerIni(kArchivo, "general", "empresa", kDefecto), QStringLiteral("Distribuciones Ibéricas, S.A."));
    EXPECT_EQ(ini.LeerIni(kArchivo, "GENERAL", "Ejercicio", kDefecto), QStringLiteral("2024"));
    // The surrounding quotes go, the backslashes inside stay.
    EXPECT_EQ(ini.LeerIni(kArchivo, "CONTABLE|UTLINTERF", "Base", kDefecto), QStringLiteral("C:\\Datos\\conta.db"));
    EXPECT_EQ(ini.LeerIni(kArchivo, "CONTABLE|UTLINTERF", "Tiempo", kDefecto), QStringLiteral("30"));
    // An empty value comes back empty rather than as kDefecto.
    EXPECT_EQ(ini.LeerIni(kArchivo, "CONTABLE|UTLINTERF", "Vacia", kDefecto), QString());
    // A key present only in another section gives the default.
    EXPECT_EQ(ini.LeerIni(kArchivo, "CONTABLE|UTLINTERF", "Empresa", kDefecto), kDefecto);
    EXPECT_EQ(Eventos(operadorGuionado), "");
}

TEST_F(ObjIniPrueba, ValorMuyLargoSeDevuelveEntero) {
    // First and last bytes differ from the rest, so losing either end of the value fails the
    // comparison.
    QByteArray valor(100000, 'v');
    valor[0] = 'a';
    valor[valor.size() - 1] = 'z';
    Escribir(Ruta(kArchivo), "[S]\r\nLargo=" + valor + "\r\nOtra=1\r\n");

    const QString leido = ini.LeerIni(kArchivo, "S", "Largo", kDefecto);

    EXPECT_EQ(leido.size(), 100000);
    EXPECT_EQ(leido, QString::fromLatin1(valor));
    // The key after the long value is still found, so the reader resumes at the following line.
    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "Otra", kDefecto), QStringLiteral("1"));
}

// The name on disk and the name asked for differ in letter case.
struct CasoNombre {
    const char* nombre;
    const char* enDisco;
    const char* pedido;
};

void PrintTo(const CasoNombre& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class ObjIniNombre : public ObjIniPrueba, public ::testing::WithParamInterface<CasoNombre> {};

TEST_P(ObjIniNombre, SeEncuentraSinDistinguirMayusculas) {
    // Written under one spelling, read under another.
    Escribir(Ruta(QString::fromUtf8(GetParam().enDisco)), "[S]\nA=hallado\n");

    EXPECT_EQ(ini.LeerIni(QString::fromUtf8(GetParam().pedido), "S", "A", kDefecto), QStringLiteral("hallado"));
    EXPECT_EQ(Eventos(operadorGuionado), "");
}

// On a filesystem that ignores letter case these pass anyway; on one that does not, the reader
// itself must match the name.
const CasoNombre kCasosNombre[] = {
    {"Igual", "CN000pr.INI", "CN000pr.INI"},
    {"EnDiscoEnMinusculas", "cn000pr.ini", "CN000pr.INI"},
    {"EnDiscoEnMayusculas", "CN000PR.INI", "CN000pr.INI"},
    {"PedidoEnMinusculas", "CN000pr.INI", "cn000pr.ini"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ObjIniNombre, ::testing::ValuesIn(kCasosNombre),
                         [](const ::testing::TestParamInfo<CasoNombre>& info) {
                             return std::string(info.param.nombre);
                         });

// A name that carries a folder is used as given and not joined to the set folder; the file there
// is spelled in lower case, so the case-insensitive match applies inside that folder too.
TEST_F(ObjIniPrueba, NombreConCarpetaSeUsaTalCual) {
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    Escribir(Ruta(kArchivo), "[S]\nA=de la carpeta fijada\n");
    Escribir(otra.filePath(QStringLiteral("cn000pr.ini")), "[S]\nA=de la otra carpeta\n");

    EXPECT_EQ(ini.LeerIni(otra.filePath(kArchivo), "S", "A", kDefecto), QStringLiteral("de la otra carpeta"));
    EXPECT_EQ(ini.LeerIni(QDir::toNativeSeparators(otra.filePath(kArchivo)), "S", "A", kDefecto),
              QStringLiteral("de la otra carpeta"));
    // A bare name still resolves in the folder set in SetUp.
    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "A", kDefecto), QStringLiteral("de la carpeta fijada"));
}

TEST_F(ObjIniPrueba, CarpetaEsLaFijadaOLaDelPrograma) {
    EXPECT_EQ(ini.Carpeta(), carpeta.path());

    // Without FijarCarpeta, the folder is the program's own.
    ClsIni sinFijar;
    EXPECT_EQ(sinFijar.Carpeta(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(sinFijar.Carpeta().isEmpty());
}

TEST_F(ObjIniPrueba, ObjIniEsUnoSoloYLeeArchivos) {
    ClsIni& unico = ObjIni();
    // Every call returns the same object.
    EXPECT_EQ(&unico, &ObjIni());

    Escribir(Ruta(kArchivo), "[S]\nA=1\n");
    unico.FijarCarpeta(carpeta.path());
    EXPECT_EQ(ObjIni().LeerIni(kArchivo, "S", "A", kDefecto), QStringLiteral("1"));
    // Clears the shared instance's folder, since the temporary folder is deleted when the test
    // ends and later users of ObjIni would otherwise point at it.
    unico.FijarCarpeta(QString());
}

// A missing file, a missing subfolder and an empty name all give the default with no message:
// absence is not an error.
TEST_F(ObjIniPrueba, ArchivoAusenteDaElPredeterminadoEnSilencio) {
    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "A", kDefecto), kDefecto);
    EXPECT_EQ(ini.LeerIni(Ruta(QStringLiteral("no/existe.ini")), "S", "A", QString()), QString());
    EXPECT_EQ(ini.LeerIni(QString(), "S", "A", kDefecto), kDefecto);
    EXPECT_EQ(Eventos(operadorGuionado), "");
}

// A folder bearing the file's name exists but cannot be read as a file.
TEST_F(ObjIniPrueba, CarpetaConElNombreDelArchivoSeAvisaUnaVez) {
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(kArchivo));

    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "A", kDefecto), kDefecto);
    EXPECT_EQ(ini.LeerIni(kArchivo, "T", "B", QStringLiteral("otro")), QStringLiteral("otro"));
    // A second ClsIni reading the same path adds no second warning, so the record of warned paths
    // is not kept per object.
    ClsIni otroLector;
    otroLector.FijarCarpeta(carpeta.path());
    EXPECT_EQ(otroLector.LeerIni(kArchivo, "S", "A", kDefecto), kDefecto);

    EXPECT_EQ(Eventos(operadorGuionado),
              AvisoIlegible(Ruta(kArchivo), QStringLiteral("es una carpeta, no un archivo")).toStdString());
}

// Each unreadable path is warned about once, in the order it first fails; reading the first one
// again adds nothing.
TEST_F(ObjIniPrueba, CadaArchivoIlegibleSeAvisaPorSeparado) {
    const QString primero = QStringLiteral("uno.ini");
    const QString segundo = QStringLiteral("dos.ini");
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(primero));
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(segundo));

    ini.LeerIni(primero, "S", "A", kDefecto);
    ini.LeerIni(segundo, "S", "A", kDefecto);
    ini.LeerIni(primero, "S", "A", kDefecto);

    const QString motivo = QStringLiteral("es una carpeta, no un archivo");
    EXPECT_EQ(Eventos(operadorGuionado),
              (AvisoIlegible(Ruta(primero), motivo) + QLatin1Char('\n') + AvisoIlegible(Ruta(segundo), motivo))
                  .toStdString());
}

TEST_F(ObjIniPrueba, ArchivoSinPermisoDeLecturaSeAvisa) {
    const QString ruta = Ruta(kArchivo);
    Escribir(ruta, "[S]\nA=1\n");
    // Leaves only the owner's write permission.
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::WriteOwner));
    {
        QFile intento(ruta);
        // A user who can still open the file, such as an administrator, cannot produce the
        // failure, so the test is skipped.
        if (intento.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this user reads files without read permission";
    }

    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "A", kDefecto), kDefecto);
    // Reading twice shows the permission warning is also given only once.
    EXPECT_EQ(ini.LeerIni(kArchivo, "S", "A", kDefecto), kDefecto);

    EXPECT_EQ(Eventos(operadorGuionado),
              AvisoIlegible(ruta, QStringLiteral("no hay permiso para leerlo")).toStdString());
}

}  // namespace
