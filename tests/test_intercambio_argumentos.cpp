// --export and --import as the command line reads them, and their help.

#include "console/consola_argumentos.h"
#include "console/consola_ayuda.h"

#include <gtest/gtest.h>

#include "support/impresion_qt.h"

namespace {

using Comando = OrdenConsola::Comando;

// Connection text that every accepted command line carries; AnalizarArgumentos is expected to keep
// it verbatim in conexion, and the last failure case leaves it out to get the message that asks
// for it.
const QString kDb = QStringLiteral("@DbName=contab.db;");

// Covers both spellings of a value: a separate argument after --export, and the --name=value form,
// where the value may begin with dashes and is still taken as the value.
TEST(ArgumentosIntercambio, ExportWithAndWithoutOutput) {
    OrdenConsola orden = AnalizarArgumentos({QStringLiteral("--export"), QStringLiteral("VENTAS"), kDb});
    ASSERT_TRUE(orden.Valida()) << orden.errorUso.toStdString();
    EXPECT_EQ(orden.comando, Comando::Exportar);
    EXPECT_EQ(orden.exportar, QStringLiteral("VENTAS"));
    EXPECT_TRUE(orden.salida.isEmpty());

    // Here the connection comes first and --output comes before --export, so these expectations
    // also show that the order of the arguments does not change the result.
    orden = AnalizarArgumentos({kDb, QStringLiteral("--output=-"), QStringLiteral("--export=--raro")});
    ASSERT_TRUE(orden.Valida()) << orden.errorUso.toStdString();
    EXPECT_EQ(orden.exportar, QStringLiteral("--raro"));
    EXPECT_EQ(orden.salida, QStringLiteral("-"));
    EXPECT_EQ(orden.conexion, kDb);
}

// All four import options appear on one line, and the file "-" is kept as given; the help checked
// below shows it used after a pipe.
TEST(ArgumentosIntercambio, ImportFromStandardInputWithItsOptions) {
    const OrdenConsola orden = AnalizarArgumentos({QStringLiteral("--import"), QStringLiteral("-"), QStringLiteral("--as"),
                                                   QStringLiteral("NUEVA"), QStringLiteral("--replace"),
                                                   QStringLiteral("--dry-run"), kDb});
    ASSERT_TRUE(orden.Valida()) << orden.errorUso.toStdString();
    EXPECT_EQ(orden.comando, Comando::Importar);
    EXPECT_EQ(orden.importar, QStringLiteral("-"));
    EXPECT_EQ(orden.como, QStringLiteral("NUEVA"));
    EXPECT_TRUE(orden.reemplazar);
    EXPECT_TRUE(orden.simular);
}

// One refused command line. nombre becomes the generated test name, argumentos is what
// AnalizarArgumentos gets, and motivo is a fragment that errorUso must contain.
struct Fallo {
    const char* nombre;
    QStringList argumentos;
    QString motivo;
};

class ArgumentosIntercambioErroneos : public ::testing::TestWithParam<Fallo> {};

TEST_P(ArgumentosIntercambioErroneos, NameTheFault) {
    const OrdenConsola orden = AnalizarArgumentos(GetParam().argumentos);
    EXPECT_FALSE(orden.Valida());
    // Only a fragment is matched, so the rest of the message can change without breaking these
    // cases; the whole text is printed when it does not match.
    EXPECT_TRUE(orden.errorUso.contains(GetParam().motivo)) << orden.errorUso.toStdString();
}

// The cases cover a missing value, an option used without the command it belongs to, two commands
// at once, a repeated option and a missing connection; each case but the last carries kDb, so only
// the named fault is present.
const Fallo kFallos[] = {
    {"ExportWithoutName", {QStringLiteral("--export"), kDb}, QStringLiteral("falta el valor de la opción --export")},
    {"ImportWithoutFile", {kDb, QStringLiteral("--import")}, QStringLiteral("falta el valor de la opción --import")},
    {"OutputWithoutExport", {QStringLiteral("--output"), QStringLiteral("f"), QStringLiteral("--list"), kDb},
     QStringLiteral("--output solo acompaña a --export")},
    {"AsWithoutImport", {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--as"), QStringLiteral("B"), kDb},
     QStringLiteral("--as solo acompaña a --import")},
    {"ExportAndImport", {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--import"), QStringLiteral("f"), kDb},
     QStringLiteral("una sola a la vez")},
    {"CopyAndExport",
     {QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to"), QStringLiteral("B"), QStringLiteral("--export"),
      QStringLiteral("A"), kDb},
     QStringLiteral("una sola a la vez")},
    {"ListAndImport", {QStringLiteral("--list"), QStringLiteral("--import"), QStringLiteral("f"), kDb},
     QStringLiteral("--list no se puede combinar")},
    {"ReplaceWithExport", {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--replace"), kDb},
     QStringLiteral("solo acompañan a --copy o a --import")},
    {"ImportGivenTwice", {QStringLiteral("--import"), QStringLiteral("a"), QStringLiteral("--import"), QStringLiteral("b"), kDb},
     QStringLiteral("--import se indicó más de una vez")},
    {"ExportWithoutConnection", {QStringLiteral("--export"), QStringLiteral("A")}, QStringLiteral("@DbName=...;")},
};

INSTANTIATE_TEST_SUITE_P(Fallos, ArgumentosIntercambioErroneos, ::testing::ValuesIn(kFallos),
                         [](const ::testing::TestParamInfo<Fallo>& info) { return std::string(info.param.nombre); });

TEST(AyudaIntercambio, DocumentsBothOptionsTheFormatAndThePipe) {
    const QString ayuda = TextoAyuda();
    for (const char* texto : {"--export NOMBRE [--output ARCHIVO]", "--import ARCHIVO [--as NUEVO] [--replace] [--dry-run]",
                              "--output ARCHIVO", "--as NUEVO", "utlinterf-interface", "JSON Lines",
                              "utlinterf --import - "})
        EXPECT_TRUE(ayuda.contains(QString::fromUtf8(texto))) << texto;
    // A line ending in " |" is the example that joins two programs with a shell pipe.
    EXPECT_TRUE(ayuda.contains(QStringLiteral(" |\n"))) << "the pipe between two programs";
    // Every line of the help, split at newlines, may hold at most 110 characters; a line that is
    // too long is printed.
    for (const QString& linea : ayuda.split(QLatin1Char('\n'))) EXPECT_LE(linea.size(), 110) << linea.toStdString();
}

}  // namespace
