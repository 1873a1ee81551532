/*
 * Checks how console arguments are read, one table-driven case at a time. Each argument list is
 * first asked whether it calls for the command line instead of the dialog, and is then parsed into
 * an OrdenConsola. A case with a fault text expects an invalid order whose usage error contains
 * that text. Any other case expects a valid order with the given command, names and flags, and its
 * connection part is handed to LeerLineaComandos to compare database, user and password. Cases are
 * built through small helpers and named after their nombre field.
 */
#include "console/consola_argumentos.h"
#include "startup/linea_comandos.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using Comando = OrdenConsola::Comando;

// One reading of the arguments: either a valid command with its values and
// the connection values the start-up will read from it, or the fault named.
struct CasoArgumentos {
    // Also the gtest test name, through the generator at the end of the instantiation, so each
    // must be unique and made only of letters, digits or underscores.
    const char* nombre;
    QStringList argumentos;
    bool lineaComandos;  // the arguments ask for the command line, not the dialog
    Comando comando;
    QString origen;
    QString nuevo;
    bool reemplazar;
    bool simular;
    // Expected result of LeerLineaComandos on the parsed connection; only baseDatos, usuario and
    // clave are compared.
    ValoresConexion conexion;
    QString fallo;  // part of the usage error; empty for a valid command
};

// Expected connection values with the first member left empty, since the test never compares it;
// user and password default to empty, so Base("contab.db") expects no credentials.
ValoresConexion Base(const QString& base, const QString& usuario = {}, const QString& clave = {}) {
    return {QString(), base, usuario, clave};
}

// A case that asks for the command line and parses cleanly: fallo is left empty, which is what
// sends the test on to the field comparisons.
CasoArgumentos Valido(const char* nombre, QStringList argumentos, Comando comando, QString origen, QString nuevo,
                      bool reemplazar, bool simular, ValoresConexion conexion) {
    return {nombre, std::move(argumentos), true, comando, std::move(origen), std::move(nuevo), reemplazar, simular,
            std::move(conexion), QString()};
}

// A case that asks for the command line but fails to parse; command, names, flags and connection
// are defaults the test never reaches, because it returns after checking the fault.
CasoArgumentos Falla(const char* nombre, QStringList argumentos, QString fallo) {
    return {nombre, std::move(argumentos), true, Comando::Ninguno, {}, {}, false, false, {}, std::move(fallo)};
}

// Found by gtest through argument-dependent lookup, so a failing case prints its name rather than
// the raw bytes of the struct.
void PrintTo(const CasoArgumentos& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class ArgumentosConsola : public ::testing::TestWithParam<CasoArgumentos> {};

TEST_P(ArgumentosConsola, ReadsTheCommandOrNamesTheFault) {
    const CasoArgumentos& caso = GetParam();
    // Checked for every case, faults included: an argument list can call for the command line and
    // still be rejected.
    EXPECT_EQ(PideLineaComandos(caso.argumentos), caso.lineaComandos);
    const OrdenConsola orden = AnalizarArgumentos(caso.argumentos);
    if (!caso.fallo.isEmpty()) {
        EXPECT_FALSE(orden.Valida());
        // Only a substring must match, so a case names the telling part of the message; the full
        // message is printed when it does not match.
        EXPECT_TRUE(orden.errorUso.contains(caso.fallo)) << orden.errorUso.toStdString();
        return;
    }
    // ASSERT rather than EXPECT: once the order is invalid, its fields and connection mean
    // nothing, so the rest is skipped.
    ASSERT_TRUE(orden.Valida()) << orden.errorUso.toStdString();
    EXPECT_EQ(orden.comando, caso.comando);
    EXPECT_EQ(orden.origen, caso.origen);
    EXPECT_EQ(orden.nuevo, caso.nuevo);
    EXPECT_EQ(orden.reemplazar, caso.reemplazar);
    EXPECT_EQ(orden.simular, caso.simular);
    // The connection part kept by the parser goes through the same reader the start-up uses, so a
    // case checks the values the program will connect with.
    const ValoresConexion leidos = LeerLineaComandos(orden.conexion);
    EXPECT_EQ(leidos.baseDatos, caso.conexion.baseDatos);
    EXPECT_EQ(leidos.usuario, caso.conexion.usuario);
    EXPECT_EQ(leidos.clave, caso.conexion.clave);
}

// Smallest accepted connection entry; most cases add it so that only the option under test can
// fail.
const QString kDb = QStringLiteral("@DbName=contab.db;");

// Worked readings from the table: "@Password=dos" followed by "partes;" is expected to read as the
// password "dos partes", the value running on until the semicolon. "--copy=--raro" takes the text
// after the equals sign literally, and "--to=" gives an empty name. " @DbName =x;" after --to
// counts as a connection entry, so --to lacks its value, while "--to=@raro=1" is a name. --help
// wins over unknown options. Arguments with no "--" option go to the dialog, so the last case
// expects false.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArgumentosConsola,
    ::testing::Values(
        Valido("ListThenConnection", {QStringLiteral("--list"), kDb}, Comando::Listar, {}, {}, false, false,
               Base(QStringLiteral("contab.db"))),
        Valido("ConnectionThenList", {kDb, QStringLiteral("--list")}, Comando::Listar, {}, {}, false, false,
               Base(QStringLiteral("contab.db"))),
        Valido("CopyWithEveryOptionAndConnectionBetween",
               {QStringLiteral("--dry-run"), QStringLiteral("--copy"), QStringLiteral("VENTAS"), kDb,
                QStringLiteral("--to"), QStringLiteral("VENTAS 2025"), QStringLiteral("--replace")},
               Comando::Copiar, QStringLiteral("VENTAS"), QStringLiteral("VENTAS 2025"), true, true,
               Base(QStringLiteral("contab.db"))),
        Valido("ConnectionInOneArgument",
               {QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to"), QStringLiteral("B"),
                QStringLiteral("@DbName=CONTAB;@Usuario=admin;@Password=clave;")},
               Comando::Copiar, QStringLiteral("A"), QStringLiteral("B"), false, false,
               Base(QStringLiteral("CONTAB"), QStringLiteral("admin"), QStringLiteral("clave"))),
        Valido("ConnectionInSeveralArguments",
               {QStringLiteral("@DbName=CONTAB;"), QStringLiteral("--copy"), QStringLiteral("A"),
                QStringLiteral("@Usuario=admin;"), QStringLiteral("--to"), QStringLiteral("B"),
                QStringLiteral("@Password=dos"), QStringLiteral("partes;")},
               Comando::Copiar, QStringLiteral("A"), QStringLiteral("B"), false, false,
               Base(QStringLiteral("CONTAB"), QStringLiteral("admin"), QStringLiteral("dos partes"))),
        Valido("ValuesAfterEqualsSign",
               {QStringLiteral("--copy=--raro"), QStringLiteral("--to="), kDb}, Comando::Copiar,
               QStringLiteral("--raro"), QString(), false, false, Base(QStringLiteral("contab.db"))),
        Valido("BlankNamesAreForTheCopyToRefuse",
               {QStringLiteral("--copy"), QStringLiteral("  "), QStringLiteral("--to"), QString(), kDb},
               Comando::Copiar, QStringLiteral("  "), QString(), false, false, Base(QStringLiteral("contab.db"))),
        Valido("HelpNeedsNoConnection", {QStringLiteral("--help")}, Comando::Ayuda, {}, {}, false, false, {}),
        Valido("HelpWinsOverFaults", {QStringLiteral("--bogus"), QStringLiteral("--copy"), QStringLiteral("--help")},
               Comando::Ayuda, {}, {}, false, false, {}),
        Falla("UnknownOption", {QStringLiteral("--lista"), kDb}, QStringLiteral("opción desconocida: --lista")),
        Falla("BareDoubleDash", {QStringLiteral("--"), QStringLiteral("--list"), kDb},
              QStringLiteral("opción desconocida: --")),
        Falla("CopyWithoutTo", {QStringLiteral("--copy"), QStringLiteral("A"), kDb},
              QStringLiteral("--copy necesita --to")),
        Falla("ToWithoutCopy", {kDb, QStringLiteral("--to"), QStringLiteral("B")},
              QStringLiteral("--to necesita --copy")),
        Falla("CopyMissingItsValue", {QStringLiteral("--copy"), QStringLiteral("--to"), QStringLiteral("B"), kDb},
              QStringLiteral("falta el valor de la opción --copy")),
        Falla("ToMissingItsValueAtTheEnd", {kDb, QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to")},
              QStringLiteral("falta el valor de la opción --to")),
        Falla("ToFollowedByAConnectionEntry",
              {QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to"), QStringLiteral(" @DbName =x;")},
              QStringLiteral("falta el valor de la opción --to")),
        Valido("NameLikeAnEntryAfterEquals",
               {QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to=@raro=1"), kDb}, Comando::Copiar,
               QStringLiteral("A"), QStringLiteral("@raro=1"), false, false, Base(QStringLiteral("contab.db"))),
        Falla("CopyGivenTwice",
              {QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--copy=B"), QStringLiteral("--to"),
               QStringLiteral("C"), kDb},
              QStringLiteral("--copy se indicó más de una vez")),
        Falla("FlagWithAValue", {QStringLiteral("--list=1"), kDb}, QStringLiteral("--list no lleva valor")),
        Falla("ListWithCopy",
              {QStringLiteral("--list"), QStringLiteral("--copy"), QStringLiteral("A"), QStringLiteral("--to"),
               QStringLiteral("B"), kDb},
              QStringLiteral("--list no se puede combinar")),
        Falla("ReplaceWithoutCopy", {QStringLiteral("--list"), QStringLiteral("--replace"), kDb},
              QStringLiteral("solo acompañan a --copy")),
        Falla("NoConnectionAtAll", {QStringLiteral("--list")}, QStringLiteral("@DbName=...;")),
        Falla("DbNameWithoutSemicolon", {QStringLiteral("--list"), QStringLiteral("@DbName=contab.db")},
              QStringLiteral("@DbName=...;")),
        Falla("BlankDbName", {QStringLiteral("--list"), QStringLiteral("@DbName=   ;"), QStringLiteral("@Usuario=u;")},
              QStringLiteral("@DbName=...;")),
        CasoArgumentos{"NoDoubleDashIsTheDialog", {kDb, QStringLiteral("-platform"), QStringLiteral("offscreen")},
                       false, Comando::Ninguno, {}, {}, false, false, {},
                       QStringLiteral("no se indicó qué hacer")}),
    [](const ::testing::TestParamInfo<CasoArgumentos>& info) { return std::string(info.param.nombre); });

}  // namespace
