// Where the program finds its settings file and keeps its lookup catalogue,
// in a folder of its own or installed in a read-only one.

#include "framework/error_sistema.h"
#include "framework/obj_ini.h"
#include "framework/proceso.h"
#include "framework/unico.h"
#include "startup/ubicacion_catalogo.h"
#include "support/impresion_qt.h"
#include "support/operador_guionado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The name every lookup asks for; some cases write the file under another letter case to show that
// the match ignores case.
const QString kIni = QStringLiteral("CN000pr.INI");
const QString kCatalogo = QStringLiteral("consultas.qlx");

// Both checks are ASSERTs inside a void helper: a failure ends only this helper, and the calling
// test goes on to its own checks.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)) << ruta.toStdString();
    ASSERT_EQ(archivo.write(bytes), bytes.size());
}

// A settings file with one section and one key, in CRLF lines; the value written names the folder
// it was put in, so the value read shows which file won.
QByteArray IniConIcono(const char* icono) {
    return QByteArray("[Iconos]\r\nIconoDelSistema=") + icono + "\r\n";
}

// --- The settings file ----------------------------------------------------------

// Where a settings file stands: nowhere, or in one of the two folders under
// a name (its letter case may differ from the one asked for).
struct CasoIni {
    // Also the generated test's name, through the naming lambda of the instantiation.
    const char* nombre;
    const char* enPrograma;  // file name in the program's folder, or null
    const char* enSistema;   // file name in the system's configuration folder, or null
    const char* esperado;    // the icon read: "programa", "sistema" or the default
};

// Each test gets two fresh temporary folders, one standing for the program's folder and one for
// the system's, and a ClsIni pointed at both.
class UbicacionIni : public ::testing::TestWithParam<CasoIni> {
protected:
    void SetUp() override {
        // A temporary folder that could not be made has an empty path; stop before pointing the
        // settings at it.
        ASSERT_TRUE(programa.isValid() && sistema.isValid());
        ini.FijarCarpeta(programa.path());
        ini.FijarCarpetaSistema(sistema.path());
    }

    QTemporaryDir programa;
    QTemporaryDir sistema;
    ClsIni ini;
    // Collects what the program would show the operator; an ordinary lookup must leave it empty.
    OperadorGuionado operadorGuionado;
};

TEST_P(UbicacionIni, ProgramFolderFirstThenTheSystemsFolder) {
    const CasoIni& caso = GetParam();
    // Only the files the case names are written, each under the exact letter case given.
    if (caso.enPrograma) Escribir(programa.filePath(QLatin1String(caso.enPrograma)), IniConIcono("programa"));
    if (caso.enSistema) Escribir(sistema.filePath(QLatin1String(caso.enSistema)), IniConIcono("sistema"));

    // With both files present ("BothTheProgramsWins"), "programa" comes back: the program's folder
    // is searched first, and its file ends the search.
    EXPECT_EQ(ini.LeerIni(kIni, QStringLiteral("Iconos"), QStringLiteral("IconoDelSistema"),
                          QStringLiteral("predeterminado")),
              QLatin1String(caso.esperado));
    EXPECT_TRUE(operadorGuionado.eventos.isEmpty()) << operadorGuionado.eventos.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UbicacionIni,
    ::testing::Values(CasoIni{"OnlyBesideTheProgram", "CN000pr.INI", nullptr, "programa"},
                      CasoIni{"OnlyInTheSystemFolder", nullptr, "CN000pr.INI", "sistema"},
                      CasoIni{"BothTheProgramsWins", "CN000pr.INI", "CN000pr.INI", "programa"},
                      CasoIni{"NeitherGivesTheDefault", nullptr, nullptr, "predeterminado"},
                      CasoIni{"SystemFileInOtherLetterCase", nullptr, "cn000PR.ini", "sistema"},
                      CasoIni{"ProgramFileInOtherLetterCaseStillWins", "cn000pr.ini", "CN000pr.INI", "programa"}),
    [](const ::testing::TestParamInfo<CasoIni>& info) { return std::string(info.param.nombre); });

TEST(UbicacionIniSistema, AFileBesideTheProgramThatCannotBeReadGivesTheDefaultsNotTheSystemOnes) {
    QTemporaryDir programa, sistema;
    ClsIni ini;
    ini.FijarCarpeta(programa.path());
    ini.FijarCarpetaSistema(sistema.path());
    // A folder made under the settings file's own name: the path exists but cannot be read as a
    // file, so the lookup must stop there with one message naming it, not fall through to the
    // system folder's file.
    ASSERT_TRUE(QDir(programa.path()).mkdir(kIni));  // there, but no file
    Escribir(sistema.filePath(kIni), IniConIcono("sistema"));
    OperadorGuionado operadorGuionado;

    EXPECT_EQ(ini.LeerIni(kIni, QStringLiteral("Iconos"), QStringLiteral("IconoDelSistema"), QStringLiteral("def")),
              QStringLiteral("def"));
    ASSERT_EQ(operadorGuionado.eventos.size(), 1);
    EXPECT_TRUE(operadorGuionado.eventos.front().contains(QDir::toNativeSeparators(programa.filePath(kIni))))
        << operadorGuionado.eventos.front().toStdString();
}

TEST(UbicacionIniSistema, AFileNamedWithItsFolderIsReadThereOnly) {
    QTemporaryDir programa, sistema, otra;
    ClsIni ini;
    ini.FijarCarpeta(programa.path());
    ini.FijarCarpetaSistema(sistema.path());
    Escribir(sistema.filePath(kIni), IniConIcono("sistema"));

    // A name that carries a folder is not searched in the other two; the folder "otra" holds no
    // file, so the default comes back even though the system folder has one.
    const QString conCarpeta = otra.filePath(kIni);
    EXPECT_EQ(ini.Ubicar(conCarpeta), conCarpeta);
    EXPECT_EQ(ini.LeerIni(conCarpeta, QStringLiteral("Iconos"), QStringLiteral("IconoDelSistema"), QStringLiteral("def")),
              QStringLiteral("def"));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// An empty folder given restores the default rather than setting an empty folder.
TEST(UbicacionIniSistema, TheSystemFolderIsEtcUtlinterfUnlessGivenAnother) {
    ClsIni ini;
    EXPECT_EQ(ini.CarpetaSistema(), QStringLiteral("/etc/utlinterf"));
    ini.FijarCarpetaSistema(QStringLiteral("/otra"));
    EXPECT_EQ(ini.CarpetaSistema(), QStringLiteral("/otra"));
    ini.FijarCarpetaSistema(QString());
    EXPECT_EQ(ini.CarpetaSistema(), QStringLiteral("/etc/utlinterf"));
}
#endif

// --- The lookup catalogue -------------------------------------------------------

// A process whose program folder may be read-only, as an installed
// program's is to its users.
class ProcesoConCarpeta : public ClsProceso {
public:
    // Only the program's folder is governed by this flag; every other folder gets the real probe
    // of the base class.
    bool programaEscribible = true;

    bool PuedeEscribirEn(const QString& carpeta) const override {
        // QDir equality compares the two paths, so a trailing separator or another spelling of the
        // same path still matches.
        if (QDir(carpeta) == QDir(CarpetaPrograma())) return programaEscribible;
        return ClsProceso::PuedeEscribirEn(carpeta);
    }
};

enum class Lugar { Programa, Usuario };

struct CasoCatalogo {
    const char* nombre;
    bool programaEscribible;
    bool yaEnPrograma;  // a catalogue stands beside the program already
    bool yaDelUsuario;  // one stands in the user's data folder already
    Lugar esperado;
};

// Each test puts a ProcesoConCarpeta in place as the process singleton and keeps a plain pointer
// to set its flag; TearDown puts a plain ClsProceso back and restores the user data folder that
// was in use before.
class UbicacionCatalogo : public ::testing::TestWithParam<CasoCatalogo> {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("programa")));
        auto nuevo = std::make_unique<ProcesoConCarpeta>();
        // The pointer is taken before the move, which leaves nuevo empty; the object itself is
        // then owned by the singleton.
        proceso = nuevo.get();
        // Read from the process in place before this test's, so TearDown can give the user data
        // folder back.
        previo = Proceso().CarpetaDatosUsuario();
        Unico<ClsProceso>::Sustituir(std::move(nuevo));
        proceso->Fijar(Programa(), QString());
        proceso->FijarCarpetaDatosUsuario(Usuario());
    }
    void TearDown() override {
        Unico<ClsProceso>::Sustituir(std::make_unique<ClsProceso>());
        Proceso().FijarCarpetaDatosUsuario(previo);
    }

    QString Programa() const { return raiz.filePath(QStringLiteral("programa")); }
    // Not there yet: the program makes it when it needs it.
    QString Usuario() const { return raiz.filePath(QStringLiteral("home/.local/share/utlinterf")); }
    // Native separators, since the tests expect UbicarCatalogo to return its paths in that form.
    QString EnPrograma() const { return QDir::toNativeSeparators(Programa() + QLatin1Char('/') + kCatalogo); }
    QString DelUsuario() const { return QDir::toNativeSeparators(Usuario() + QLatin1Char('/') + kCatalogo); }
    // The program's folder with a trailing separator, the form passed to UbicarCatalogo.
    QString Carpeta() const { return QDir::toNativeSeparators(Programa() + QLatin1Char('/')); }

    QTemporaryDir raiz;
    ProcesoConCarpeta* proceso = nullptr;
    QString previo;
};

TEST_P(UbicacionCatalogo, ReadFromWhereItWasWrittenWrittenWhereItCanBe) {
    const CasoCatalogo& caso = GetParam();
    proceso->programaEscribible = caso.programaEscribible;
    if (caso.yaEnPrograma) Escribir(EnPrograma(), "del programa");
    if (caso.yaDelUsuario) {
        ASSERT_TRUE(QDir().mkpath(Usuario()));
        Escribir(DelUsuario(), "del usuario");
    }

    // The catalogue's path comes back; the lookup may create the user's folder but writes no
    // catalogue.
    const QString ruta = UbicarCatalogo(Carpeta());

    // In "ReadOnlyFolderNoneYetInTheUsersFolder" the program folder refuses writes and neither
    // file exists, so the user's path is chosen and its folder, absent before, now exists.
    EXPECT_EQ(ruta, caso.esperado == Lugar::Programa ? EnPrograma() : DelUsuario());
    // The user's folder is made only when the catalogue goes there.
    EXPECT_EQ(QDir(Usuario()).exists(), caso.esperado == Lugar::Usuario || caso.yaDelUsuario);
    // Nothing is written by the lookup itself, and nothing is left behind by
    // the test of the program folder.
    EXPECT_EQ(QDir(Programa()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              caso.yaEnPrograma ? QStringList{kCatalogo} : QStringList{});
}

// Read across the cases: an existing catalogue beside the program is always taken; else an
// existing one of the user; else the program's folder if writable, otherwise the user's.
INSTANTIATE_TEST_SUITE_P(
    Casos, UbicacionCatalogo,
    ::testing::Values(
        CasoCatalogo{"WritableFolderNoneYetBesideTheProgram", true, false, false, Lugar::Programa},
        CasoCatalogo{"ReadOnlyFolderNoneYetInTheUsersFolder", false, false, false, Lugar::Usuario},
        CasoCatalogo{"ReadOnlyFolderOneBesideTheProgramIsRead", false, true, false, Lugar::Programa},
        CasoCatalogo{"ReadOnlyFolderOneOfTheUsersIsRead", false, false, true, Lugar::Usuario},
        CasoCatalogo{"WritableFolderOneOfTheUsersIsRead", true, false, true, Lugar::Usuario},
        CasoCatalogo{"BothPresentTheProgramsWins", false, true, true, Lugar::Programa},
        CasoCatalogo{"WritableBothPresentTheProgramsWins", true, true, true, Lugar::Programa}),
    [](const ::testing::TestParamInfo<CasoCatalogo>& info) { return std::string(info.param.nombre); });

TEST_F(UbicacionCatalogo, AUserFolderThatCannotBeMadeIsAnAccessError) {
    proceso->programaEscribible = false;
    // A file named "home" stands where the user's folder path must pass, so making that folder
    // fails.
    Escribir(raiz.filePath(QStringLiteral("home")), "un archivo donde iría la carpeta");

    try {
        UbicarCatalogo(Carpeta());
        FAIL() << "no error";
    } catch (const ErrorSistema& error) {
        // The error is an access error, and its text names the folder that could not be made.
        EXPECT_EQ(error.Numero(), NumeroError::AccesoArchivo);
        EXPECT_TRUE(error.TextoCompleto().contains(QDir::toNativeSeparators(Usuario()))) << error.TextoCompleto().toStdString();
    }
}

// A system that gives the user no data folder (no home, say).
class ProcesoSinCarpetaDeUsuario : public ProcesoConCarpeta {
public:
    // An empty path stands for no user data folder.
    QString CarpetaDatosUsuario() const override { return {}; }
};

TEST_F(UbicacionCatalogo, WithoutAUserFolderTheProgramsIsOffered) {
    auto sin = std::make_unique<ProcesoSinCarpetaDeUsuario>();
    sin->programaEscribible = false;
    // Set before the move, since after it sin is empty.
    sin->Fijar(Programa(), QString());
    Unico<ClsProceso>::Sustituir(std::move(sin));

    // With nowhere else to go, the read-only program folder's path is returned anyway.
    EXPECT_EQ(UbicarCatalogo(Carpeta()), EnPrograma());
}

// --- Whether a folder takes a new file ------------------------------------------

TEST(PuedeEscribirEn, ARealFolderTakesAFileAndIsLeftAsItWas) {
    QTemporaryDir carpeta;
    ClsProceso proceso;
    // The probe must report a writable folder and leave no file of its own behind.
    EXPECT_TRUE(proceso.PuedeEscribirEn(carpeta.path()));
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(PuedeEscribirEn, AMissingFolderOrAFileDoesNot) {
    QTemporaryDir carpeta;
    Escribir(carpeta.filePath(QStringLiteral("archivo")), "x");
    ClsProceso proceso;
    // A missing folder, a plain file and an empty path are all refused.
    EXPECT_FALSE(proceso.PuedeEscribirEn(carpeta.filePath(QStringLiteral("falta"))));
    EXPECT_FALSE(proceso.PuedeEscribirEn(carpeta.filePath(QStringLiteral("archivo"))));
    EXPECT_FALSE(proceso.PuedeEscribirEn(QString()));
}

#ifdef Q_OS_LINUX
// /proc takes no new file from anyone, the administrator included.
TEST(PuedeEscribirEn, AFolderTheSystemRefusesDoesNot) {
    ClsProceso proceso;
    // Refused even when the tests run with administrator rights.
    EXPECT_FALSE(proceso.PuedeEscribirEn(QStringLiteral("/proc")));
}
#endif

}  // namespace
