/*
 * Tests the framework's helpers and data layer: null-to-empty conversion, character removal, path
 * endings and ODBC connection-string quoting. It also covers record arrays built in UTF-16 and
 * UTF-8 form, SQLite file-name detection, failed connections, and the error traps. The connection
 * tests set BaseDatos, Usuario and Clave on ObjDatos() before calling Conectar, then read
 * Conectado and MotivoDesconexion. The trap tests create an OperadorGuionado first; it records
 * each prompt as an event and answers from respuestasError in order.
 */
#include "framework/cadena_odbc.h"
#include "framework/error_sistema.h"
#include "framework/matriz_registros.h"
#include "framework/obj_datos.h"
#include "framework/obj_utiles.h"
#include "framework/trampas.h"
#include "support/base_prueba.h"
#include "support/impresion_qt.h"
#include "support/operador_guionado.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CasoNulo {
    const char* nombre;
    QVariant valor;
    // The column's type, used when the value itself is untyped.
    QMetaType tipo;
    // When valid, the result must be non-null and equal to it.
    QVariant esperado;  // invalid: stays Null
};

// Typed nulls of text, int, bigint, double and bool become that type's empty value. An untyped
// null takes the type from tipo. Date and binary nulls stay null, and non-null values pass
// unchanged.
TEST(ValorNoNulo, GivesTheEmptyValueOfTheTypeOrKeepsTheNull) {
    const CasoNulo casos[] = {
        {"text", QVariant(QMetaType::fromType<QString>()), {}, QString(QLatin1String(""))},
        {"integer", QVariant(QMetaType::fromType<int>()), {}, 0},
        {"big integer", QVariant(QMetaType::fromType<qlonglong>()), {}, qlonglong(0)},
        {"double", QVariant(QMetaType::fromType<double>()), {}, 0.0},
        {"boolean", QVariant(QMetaType::fromType<bool>()), {}, false},
        {"untyped Null of a text column", QVariant(), QMetaType::fromType<QString>(), QString(QLatin1String(""))},
        {"date", QVariant(QMetaType::fromType<QDate>()), {}, {}},
        {"binary", QVariant(QMetaType::fromType<QByteArray>()), {}, {}},
        {"non-Null text unchanged", QStringLiteral(" x "), {}, QStringLiteral(" x ")},
        {"non-Null number unchanged", 42, {}, 42},
    };
    for (const CasoNulo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QVariant resultado = ObjUtiles().ValorNoNulo(caso.valor, caso.tipo);
        if (!caso.esperado.isValid()) {
            EXPECT_TRUE(resultado.isNull());
        } else {
            EXPECT_FALSE(resultado.isNull());
            EXPECT_EQ(resultado, caso.esperado);
        }
    }
}

// In " = a=b" only the '=' at index 1 goes, leaving two blanks. With the extra arguments 1 and 5,
// both '=' in "a=b=c" are removed. A null string stays null.
TEST(QuitarCaracter, TakesOutTheFirstOccurrenceOnly) {
    EXPECT_EQ(ObjUtiles().QuitarCaracter(QStringLiteral("=CONTA"), QStringLiteral("=")), QStringLiteral("CONTA"));
    EXPECT_EQ(ObjUtiles().QuitarCaracter(QStringLiteral(" = a=b"), QStringLiteral("=")), QStringLiteral("  a=b"));
    EXPECT_EQ(ObjUtiles().QuitarCaracter(QStringLiteral("sin"), QStringLiteral("=")), QStringLiteral("sin"));
    EXPECT_EQ(ObjUtiles().QuitarCaracter(QString(), QStringLiteral("=")), QString());
    EXPECT_EQ(ObjUtiles().QuitarCaracter(QStringLiteral("a=b=c"), QStringLiteral("="), 1, 5), QStringLiteral("abc"));
}

TEST(NormalizarRuta, EndsInOneSeparator) {
    EXPECT_TRUE(ObjUtiles().NormalizarRuta(QStringLiteral("/opt/app")).endsWith(QDir::separator()));
    // With or without a trailing separator, a path normalizes to the same text.
    EXPECT_EQ(ObjUtiles().NormalizarRuta(QStringLiteral("/opt/app/")), ObjUtiles().NormalizarRuta(QStringLiteral("/opt/app")));
}

// Plain values go as they are, and an empty user leaves out UID. A value with ';', '=', braces or
// a leading blank is wrapped in braces, with each '}' doubled. So "a;DRIVER={x}" becomes one PWD
// value and cannot add a DRIVER attribute.
TEST(CadenaOdbc, ValuesCannotAddAttributesOfTheirOwn) {
    EXPECT_EQ(CadenaConexionOdbc(QStringLiteral("CONTA"), QStringLiteral("ana"), QStringLiteral("s3creta"), {}),
              QStringLiteral("DSN=CONTA;UID=ana;PWD=s3creta"));
    EXPECT_EQ(CadenaConexionOdbc(QStringLiteral("CONTA"), {}, QStringLiteral("a;DRIVER={x}"), QStringLiteral("srv")),
              QStringLiteral("DSN=CONTA;PWD={a;DRIVER={x}}};SERVER=srv"));
    EXPECT_EQ(ValorOdbc(QStringLiteral("x=1")), QStringLiteral("{x=1}"));
    EXPECT_EQ(ValorOdbc(QStringLiteral(" lead")), QStringLiteral("{ lead}"));
}

TEST(MatrizDeRegistros, ATextWithCharacterZeroIsRefusedBeforeReachingTheServer) {
    const QList<QVariantList> filas{{QStringLiteral("bien"), 1}, {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 2}};
    try {
        // The second row's text holds a NUL, so the whole build throws.
        MatrizDeRegistros({0, 1}, 2, filas);
        FAIL() << "no error";
    } catch (const ErrorSistema& error) {
        EXPECT_EQ(error.Numero(), NumeroError::BaseDatos);
        EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("carácter 0"))) << error.Descripcion().toStdString();
    }
    // With only the first row there is no NUL and no error.
    EXPECT_NO_THROW(MatrizDeRegistros({0, 1}, 2, filas.first(1)));
}

// One value of each kind the copy hands over, in the UTF-8 array exactly as
// in the UTF-16 one: texts of one to four bytes a character and every
// quoting character, a Null beside an empty text, bytes of every value.
struct CasoMatriz {
    const char* nombre;
    QVariant valor;
};

class MatrizUtf8 : public ::testing::TestWithParam<CasoMatriz> {};

TEST_P(MatrizUtf8, WritesTheSameArrayAsTheUtf16Form) {
    // The value appears twice, in a different column of each row.
    const QList<QVariantList> filas{{GetParam().valor, 7}, {QStringLiteral("otra"), GetParam().valor}};
    // Starts with leftover text, so the call must replace the string's contents, not append to
    // them.
    std::string utf8 = "restos de otro lote";
    MatrizDeRegistrosUtf8({1, 0}, 3, filas, 0, filas.size(), utf8);
    const QString esperado = QString::fromStdU16String(MatrizDeRegistros({1, 0}, 3, filas));
    // Checked both as decoded text and as raw bytes against the UTF-8 encoding of the UTF-16 form.
    EXPECT_EQ(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), esperado);
    EXPECT_EQ(QByteArray(utf8.data(), qsizetype(utf8.size())), esperado.toUtf8());
}

// Each byte value from 0 to 255, in order.
QByteArray TodosLosBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes.append(char(b));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Valores, MatrizUtf8,
    ::testing::Values(CasoMatriz{"ascii", QStringLiteral("CAMPO_1")}, CasoMatriz{"latin", QStringLiteral("Ñandú €")},
                      CasoMatriz{"asciiThenLatin", QStringLiteral("campo Ñ")},
                      CasoMatriz{"latinThenQuote", QStringLiteral("Ñ \"x\" (y)")},
                      CasoMatriz{"cjk", QStringLiteral("中文 日本 付")},
                      CasoMatriz{"surrogates", QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x90\x8D\x88")},
                      CasoMatriz{"quoting", QStringLiteral("\"(\\\")\",{} ; a,b")},
                      CasoMatriz{"blanks", QStringLiteral("  X  ")}, CasoMatriz{"empty", QString(QLatin1String(""))},
                      CasoMatriz{"null", QVariant(QMetaType(QMetaType::QString))},
                      CasoMatriz{"bytes", TodosLosBytes()}, CasoMatriz{"emptyBytes", QByteArray("", 0)},
                      CasoMatriz{"nullBytes", QVariant(QMetaType(QMetaType::QByteArray))},
                      CasoMatriz{"bigint", QVariant::fromValue<qlonglong>(9007199254740993LL)},
                      CasoMatriz{"negativeBigint", QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1)},
                      CasoMatriz{"int", QVariant(-2147483647 - 1)},
                      CasoMatriz{"short", QVariant::fromValue<short>(-32768)},
                      CasoMatriz{"unsigned", QVariant::fromValue<qulonglong>(18446744073709551615ULL)},
                      CasoMatriz{"nullInt", QVariant(QMetaType(QMetaType::Int))},
                      CasoMatriz{"decimal", QStringLiteral("12345678901234.5678")},
                      CasoMatriz{"date", QDate(1999, 12, 31)}),
    [](const ::testing::TestParamInfo<CasoMatriz>& caso) { return std::string(caso.param.nombre); });

// Rows 1 up to, but not including, 6 are written, so "no" and "tampoco" are left out and five rows
// appear. Each row is a quoted "(…,)" with an empty second field. Backslashes and quotes are
// escaped once for the record and again for the array. Binary becomes \x followed by its hex,
// empty text is "", and Null is nothing at all.
TEST(MatrizUtf8, WritesOnlyTheRowsAskedForInPostgresArrayForm) {
    static const char binario[] = "\0\xff\\";
    const QList<QVariantList> filas{{QStringLiteral("no")},
                                    {QStringLiteral("a\"b\\c")},
                                    {QByteArray(binario, 3)},
                                    {QString(QLatin1String(""))},
                                    {QVariant(QMetaType(QMetaType::QString))},
                                    {QStringLiteral("Ñ")},
                                    {QStringLiteral("tampoco")}};
    std::string texto;
    MatrizDeRegistrosUtf8({0}, 2, filas, 1, 6, texto);
    EXPECT_EQ(texto, "{\"(\\\"a\\\\\\\"b\\\\\\\\c\\\",)\",\"(\\\"\\\\\\\\x00ff5c\\\",)\",\"(\\\"\\\",)\",\"(,)\","
                     "\"(\xC3\x91,)\"}");
}

// Numbers are plain decimal, a null int is empty, the date is ISO and the bool is true.
TEST(MatrizUtf8, NumbersAndDatesGoInTheirInputForm) {
    const QList<QVariantList> filas{{-5, QVariant::fromValue<short>(7), QVariant::fromValue<qlonglong>(9007199254740993LL),
                                     QVariant(QMetaType(QMetaType::Int)), QDate(1999, 12, 31), true}};
    std::string texto;
    MatrizDeRegistrosUtf8({0, 1, 2, 3, 4, 5}, 6, filas, 0, 1, texto);
    EXPECT_EQ(texto, "{\"(-5,7,9007199254740993,,1999-12-31,true)\"}");
}

// The UTF-8 form refuses a NUL inside text, as the UTF-16 form does.
TEST(MatrizUtf8, ATextWithCharacterZeroIsRefused) {
    const QList<QVariantList> filas{{QStringLiteral("a") + QChar(0) + QStringLiteral("b")}};
    std::string texto;
    EXPECT_THROW(MatrizDeRegistrosUtf8({0}, 1, filas, 0, 1, texto), ErrorSistema);
}

// A name with either kind of slash, or ending in .db or .sqlite3 in any case, names a file. A bare
// data-source name or another ending does not.
TEST(NombraArchivoSqlite, PathsAndEndingsNameFiles) {
    EXPECT_TRUE(ClsDatos::NombraArchivoSqlite(QStringLiteral("datos/conta.db")));
    EXPECT_TRUE(ClsDatos::NombraArchivoSqlite(QStringLiteral("C:\\conta\\x")));
    EXPECT_TRUE(ClsDatos::NombraArchivoSqlite(QStringLiteral("conta.SQLITE3")));
    EXPECT_FALSE(ClsDatos::NombraArchivoSqlite(QStringLiteral("CONTA")));
    EXPECT_FALSE(ClsDatos::NombraArchivoSqlite(QStringLiteral("conta.dbx")));
}

// Connecting must neither succeed nor create the missing file, and the reason must name the path.
TEST(Conectar, MissingSqliteFileIsAnErrorAndIsNotCreated) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("no_existe.db"));
    ObjDatos().BaseDatos(ruta);
    ObjDatos().Conectar(false, 3);
    EXPECT_FALSE(ObjDatos().Conectado());
    EXPECT_TRUE(ObjDatos().MotivoDesconexion().contains(ruta));
    EXPECT_FALSE(QFile::exists(ruta));
}

// 4096 'x' bytes are not a database, so the connection is refused with some reason.
TEST(Conectar, AFileThatIsNoDatabaseIsRefused) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("texto.db"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QByteArray(4096, 'x'));
    archivo.close();
    ObjDatos().BaseDatos(ruta);
    ObjDatos().Conectar(false, 3);
    EXPECT_FALSE(ObjDatos().Conectado());
    EXPECT_FALSE(ObjDatos().MotivoDesconexion().isEmpty());
}

// The driver's reason is passed on, but the password must never appear in it.
TEST(Conectar, UnknownDataSourceIsAnErrorWithTheDriversReason) {
    ObjDatos().BaseDatos(QStringLiteral("NO_EXISTE_ESTE_ORIGEN"));
    ObjDatos().Usuario(QStringLiteral("nadie"));
    ObjDatos().Clave(QStringLiteral("ClaveSecreta123"));
    ObjDatos().Conectar(false, 3);
    EXPECT_FALSE(ObjDatos().Conectado());
    EXPECT_FALSE(ObjDatos().MotivoDesconexion().isEmpty());
    EXPECT_FALSE(ObjDatos().MotivoDesconexion().contains(QStringLiteral("ClaveSecreta123")));
}

class ConectarServidor : public ::testing::TestWithParam<Motor> {};

// Returns early when no data source is set for this server. The password's ';', '=' and braces
// must reach the server quoted, so the refusal is an authentication failure, and no part of the
// password shows in the reason.
TEST_P(ConectarServidor, WrongPasswordNeverShowsThePassword) {
    const std::optional<QString> dsn = OrigenDeDatos(GetParam());
    if (!dsn) return;
    const QString clave = QStringLiteral("Mala;Clave=}{x");
    ObjDatos().BaseDatos(*dsn);
    ObjDatos().Usuario(qEnvironmentVariable(Servidor(GetParam()).variableUsuario));
    ObjDatos().Clave(clave);
    ObjDatos().Conectar(false, 3);
    EXPECT_FALSE(ObjDatos().Conectado());
    const QString razon = GetParam() == Motor::MariaDb ? QStringLiteral("Access denied")
                                                       : QStringLiteral("password authentication failed");
    EXPECT_TRUE(ObjDatos().MotivoDesconexion().contains(razon)) << ObjDatos().MotivoDesconexion().toStdString();
    EXPECT_FALSE(ObjDatos().MotivoDesconexion().contains(QStringLiteral("Mala")));
}

INSTANTIAR_EN_SERVIDORES(ConectarServidor);

// First call: fail, Reintentar, fail, Omitir, giving Omitido after two attempts. Second call:
// fail, Anular. The third call succeeds without asking, so three prompts were recorded in all.
TEST(Trampas, RetryIgnoreAndAbortFollowTheOperatorsAnswer) {
    OperadorGuionado operador;
    operador.respuestasError = {Respuesta::Reintentar, Respuesta::Omitir, Respuesta::Anular};
    int intentos = 0;
    const auto falla = [&] {
        ++intentos;
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("no"));
    };
    EXPECT_EQ(ConReintento(QStringLiteral("Ctx"), falla), Desenlace::Omitido);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(ConReintento(QStringLiteral("Ctx"), falla), Desenlace::Anulado);
    EXPECT_EQ(ConReintento(QStringLiteral("Ctx"), [] {}), Desenlace::Hecho);
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error Ctx")).size(), 3);
}

// Reintentar retries once. The following Omitir was not offered here, so it abandons the step.
// Both prompts carry the reason why Omitir is absent.
TEST(Trampas, AStepThatCannotBeSkippedOffersRetryOrAbortOnly) {
    OperadorGuionado operador;
    operador.respuestasError = {Respuesta::Reintentar, Respuesta::Omitir};
    int intentos = 0;
    const auto falla = [&] {
        ++intentos;
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("no"));
    };
    // An "Omitir" that the display did not offer abandons.
    EXPECT_EQ(ConReintentoSinOmitir(QStringLiteral("Ctx"), QStringLiteral("por esto"), falla), Desenlace::Anulado);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error Ctx")),
              QStringList(2, QStringLiteral("Error Ctx %1: no | sin Omitir: por esto").arg(NumeroError::BaseDatos)));
    EXPECT_EQ(ConReintentoSinOmitir(QStringLiteral("Ctx"), QStringLiteral("por esto"), [] {}), Desenlace::Hecho);
}

// PasoInicio absorbs a LlamadaNoValida error and returns false, returns true on success, and lets
// a Desbordamiento error through. SinErrores absorbs any error.
TEST(Trampas, StartUpStepsOverFiveOnlyAndDecorationIgnoresAll) {
    EXPECT_FALSE(PasoInicio([] { throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("5")); }));
    EXPECT_TRUE(PasoInicio([] {}));
    EXPECT_THROW(PasoInicio([] { throw ErrorSistema(NumeroError::Desbordamiento, QStringLiteral("6")); }),
                 ErrorSistema);
    EXPECT_NO_THROW(SinErrores([] { throw ErrorSistema(NumeroError::Desbordamiento, QStringLiteral("6")); }));
}

// An untrapped error gives two events: a MsgBox starting with 16 that carries the description,
// then Terminar 1.
TEST(Trampas, UntrappedErrorIsReportedAndEndsTheProgram) {
    OperadorGuionado operador;
    EjecutarManejador([] { throw ErrorSistema(NumeroError::Desbordamiento, QStringLiteral("desborde")); });
    ASSERT_EQ(operador.eventos.size(), 2);
    EXPECT_TRUE(operador.eventos[0].startsWith(QStringLiteral("MsgBox 16")));
    EXPECT_TRUE(operador.eventos[0].contains(QStringLiteral("desborde")));
    EXPECT_EQ(operador.eventos[1], QStringLiteral("Terminar 1"));
}

}  // namespace
