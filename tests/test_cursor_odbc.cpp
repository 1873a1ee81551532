/*
 * Checks CursorOdbc against CursorQt and against fixed expectations on the PostgreSQL ODBC data
 * source: column names, types and values, two cursors open at once while writing, statements
 * without rows, a connection closed under a cursor, errors at execution and in mid-fetch, bound
 * parameters, and row counts around the cursor's block size. The ConPostgres fixture opens a named
 * QODBC connection in SetUp and wraps it in a Conexion. TearDown must destroy that Conexion before
 * it closes and removes the Qt connection. Tests build their own tables through Sql, which records
 * a failure but lets the test go on.
 */
#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/cursor_odbc.h"
#include "framework/cursor_qt.h"
#include "framework/error_sistema.h"
#include "framework/motor_postgres.h"
#include "support/base_prueba.h"
#include "support/impresion_qt.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

// The ODBC cursor on the tests' PostgreSQL data source (psqlODBC in cursor
// mode), over a Qt SQL connection of its own.

namespace {

// Qt connection name shared by SetUp, TearDown and the tests that close or reopen it, so each test
// process holds at most one such connection at a time.
const QString kConexion = QStringLiteral("prueba_cursor_odbc");

// Every type of the test schema and then some, with Nulls of each, values
// longer than their place in a block (in the middle of blocks too), empty
// ones, and more rows than two blocks hold.
const char* const kTablaTipos =
    "CREATE TABLE cursor_tipos (id INTEGER, logico BOOLEAN, corto SMALLINT, entero INTEGER, grande BIGINT, "
    "simple REAL, doble DOUBLE PRECISION, importe NUMERIC(18,4), numero NUMERIC, fijo CHAR(5), "
    "variable VARCHAR(10), libre VARCHAR, texto TEXT, fecha DATE, hora TIME, momento TIMESTAMP, binario BYTEA, "
    "objeto OID)";

// Rows 1 to 4 are hand-made edge cases: row 2 is all Nulls but id, row 3 holds the extremes of
// each type and empty strings, and row 4 holds multibyte text and long values. The last statement
// adds ids 5 to 1300, 1300 rows in all, with Nulls and long values at differing periods of g so
// they fall at many positions within blocks.
const char* const kFilasTipos[] = {
    "INSERT INTO cursor_tipos VALUES (1, TRUE, -3, 7, 9000000000, 1.5, 0.1, 12345678901234.5678, "
    "1.000000000000000000000000000001, 'ab', 'x', 'y', 'zz', '2024-02-29', '13:14:15.678', "
    "'2024-02-29 13:14:15.123456', '\\x0001ff', 4000000000)",
    "INSERT INTO cursor_tipos (id) VALUES (2)",
    "INSERT INTO cursor_tipos VALUES (3, FALSE, 32767, -2147483648, -9223372036854775808, -3.4e38, "
    "1.7976931348623157e308, -0.0001, 123456789012345678901234567890.123456789012345678901234567890, '', '', "
    "'', '', '0001-01-01', '00:00:00', '1999-12-31 23:59:59.999', '', 0)",
    "INSERT INTO cursor_tipos (id, fijo, variable, libre, texto, binario) VALUES (4, 'Ññ😀', 'ñ😀ñ😀ñ😀ñ😀ñ😀', "
    "repeat('áé', 150), repeat('abcdefghij', 10000), decode(repeat('00ff10', 33334), 'hex'))",
    "INSERT INTO cursor_tipos SELECT g, g % 2 = 0, g % 300, g * 7, g * 100000000000, g / 3.0, g / 7.0, g / 9.0, "
    "CASE WHEN g % 5 = 0 THEN NULL ELSE g / 11.0 END, chr(65 + g % 26), md5(g::text)::VARCHAR(10), "
    "CASE WHEN g % 13 = 0 THEN repeat(md5(g::text), 9) ELSE md5(g::text) END, "
    "CASE WHEN g % 7 = 0 THEN repeat(md5(g::text), 20) WHEN g % 5 = 0 THEN NULL ELSE md5(g::text) END, "
    "DATE '2000-01-01' + g, TIME '08:00' + g * INTERVAL '1 second', TIMESTAMP '2000-01-01' + g * INTERVAL '1 hour', "
    "CASE WHEN g % 11 = 0 THEN decode(repeat(md5(g::text), 40), 'hex') WHEN g % 4 = 0 THEN NULL "
    "ELSE decode(md5(g::text), 'hex') END, g FROM generate_series(5, 1300) g",
};

// A test with the connection open and `Conexion` over it; skipped, or failed
// when PostgreSQL is demanded, without the PostgreSQL variables.
template <typename Base>
class ConPostgres : public Base {
protected:
    // When no data source is configured, this returns before opening anything and leaves conexion
    // empty. An ASSERT failure here ends SetUp only. The dynamic_cast confirms that Conexion
    // recognised the engine behind the connection as PostgreSQL.
    void SetUp() override {
        const std::optional<QString> dsn = OrigenDeDatos(Motor::Postgres);
        if (!dsn) return;
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConexion);
        base.setDatabaseName(*dsn);
        base.setUserName(qEnvironmentVariable("UTL_TEST_PG_USER"));
        base.setPassword(qEnvironmentVariable("UTL_TEST_PG_PASSWORD"));
        ASSERT_TRUE(base.open()) << base.lastError().text().toStdString();
        conexion.emplace(kConexion);
        ASSERT_NE(dynamic_cast<MotorPostgres*>(&conexion->Motor()), nullptr);
    }

    // The order matters: conexion is reset first so nothing of it outlives the Qt connection.
    // database(kConexion, false) fetches the handle without reopening it, and that temporary is
    // gone before removeDatabase runs, as Qt requires of a connection being removed.
    void TearDown() override {
        conexion.reset();
        QSqlDatabase::database(kConexion, false).close();
        QSqlDatabase::removeDatabase(kConexion);
    }

    // Runs through the same QSqlDatabase the cursors use; a refused statement becomes a non-fatal
    // failure that names the SQL and the driver's text.
    void Sql(const QString& sql) {
        QSqlQuery consulta(conexion->Base());
        if (!consulta.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
    }

    // Dropping first rebuilds the table in every test. The rows are read as UTF-8 because row 4
    // carries non-Latin characters; the table definition is plain ASCII.
    void CrearTablaTipos() {
        Sql(QStringLiteral("DROP TABLE IF EXISTS cursor_tipos"));
        Sql(QLatin1String(kTablaTipos));
        for (const char* fila : kFilasTipos) Sql(QString::fromUtf8(fila));
    }

    // Optional so it can be built only after the connection opens and destroyed before the
    // connection closes.
    std::optional<Conexion> conexion;
};

// All the rows of a cursor, value by value.
QList<QVariantList> Leer(Cursor& cursor) {
    // Reads until Siguiente returns false, asking Columnas on each row; a cursor without rows
    // gives an empty list.
    QList<QVariantList> filas;
    while (cursor.Siguiente()) {
        QVariantList fila;
        for (int i = 0; i < cursor.Columnas(); ++i) fila << cursor.Valor(i);
        filas << fila;
    }
    return filas;
}

// A non-null QByteArray prints as hex, and anything else goes through PrintTo. Output longer than
// 80 characters is cut; a 300-character printout shows its first 80 followed by "... (300
// characters)".
std::string Describir(const QVariant& valor) {
    std::ostringstream salida;
    if (valor.metaType().id() == QMetaType::QByteArray && !valor.isNull())
        salida << "0x" << valor.toByteArray().toHex().toStdString() << " (QByteArray)";
    else
        PrintTo(valor, &salida);
    std::string texto = salida.str();
    if (texto.size() > 80) texto = texto.substr(0, 80) + "... (" + std::to_string(texto.size()) + " characters)";
    return texto;
}

}  // namespace

// --- The same names, types and values as Qt SQL ------------------------------------

class LecturaOdbc : public ConPostgres<::testing::Test> {};

// Names and types are compared column by column, then every value. The metatype check keeps ==
// from passing on a numeric conversion. The isNull check is there because a null and an empty
// QString compare equal, which would hide a mismatch between the empty strings of row 3 and the
// Nulls of row 2. Reporting stops once 20 differences are reached; the limit is tested per row, so
// the last row can add more.
TEST_F(LecturaOdbc, DaLoMismoQueQtSqlEnCadaTipoFilaYColumna) {
    CrearTablaTipos();
    const QString sql = QStringLiteral("SELECT * FROM cursor_tipos ORDER BY id");
    CursorQt qt(*conexion, sql, {});
    CursorOdbc odbc(*conexion, sql, {});

    ASSERT_EQ(odbc.Columnas(), qt.Columnas());
    for (int i = 0; i < qt.Columnas(); ++i) {
        SCOPED_TRACE(qt.Nombre(i).toStdString());
        EXPECT_EQ(odbc.Nombre(i), qt.Nombre(i));
        EXPECT_EQ(odbc.Tipo(i), qt.Tipo(i)) << odbc.Tipo(i).name() << " / " << qt.Tipo(i).name();
    }
    const QList<QVariantList> esperadas = Leer(qt);
    const QList<QVariantList> leidas = Leer(odbc);
    // 4 hand-written rows plus the 1296 generated ones.
    ASSERT_EQ(esperadas.size(), 1300);
    ASSERT_EQ(leidas.size(), esperadas.size());
    int diferencias = 0;
    for (qsizetype f = 0; f < esperadas.size() && diferencias < 20; ++f) {
        for (int c = 0; c < qt.Columnas(); ++c) {
            const QVariant& esperado = esperadas[f][c];
            const QVariant& leido = leidas[f][c];
            const bool igual = leido.metaType() == esperado.metaType() && leido.isNull() == esperado.isNull() &&
                               leido == esperado;
            if (igual) continue;
            ++diferencias;
            ADD_FAILURE() << "row " << f + 1 << ", column " << qt.Nombre(c).toStdString() << ": "
                          << Describir(leido) << " instead of " << Describir(esperado);
        }
    }
}

// Both cursors stay open inside one transaction while Ejecutar writes on the same connection
// between fetches. Each inserted row is (g, -g), so SUM(a) is 1200·1201/2 = 720600 and SUM(a + b)
// is 0. otro must run out at the same time as uno.
TEST_F(LecturaOdbc, LeeDosCursoresAbiertosALaVezMientrasSeEscribe) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS cursor_destino"));
    Sql(QStringLiteral("CREATE TABLE cursor_destino (a INTEGER, b INTEGER)"));
    conexion->IniciarTransaccion();
    CursorOdbc uno(*conexion, QStringLiteral("SELECT g FROM generate_series(1, 1200) g ORDER BY g"), {});
    CursorOdbc otro(*conexion, QStringLiteral("SELECT -g FROM generate_series(1, 1200) g ORDER BY g"), {});
    int filas = 0;
    while (uno.Siguiente()) {
        ASSERT_TRUE(otro.Siguiente());
        ++filas;
        ASSERT_EQ(uno.Valor(0).toInt(), filas);
        ASSERT_EQ(otro.Valor(0).toInt(), -filas);
        conexion->Ejecutar(QStringLiteral("INSERT INTO cursor_destino VALUES (?, ?)"), {uno.Valor(0), otro.Valor(0)});
    }
    EXPECT_FALSE(otro.Siguiente());
    conexion->ConfirmarTransaccion();
    EXPECT_EQ(filas, 1200);
    CursorOdbc suma(*conexion, QStringLiteral("SELECT COUNT(*), SUM(a), SUM(a + b) FROM cursor_destino"), {});
    ASSERT_TRUE(suma.Siguiente());
    EXPECT_EQ(suma.Valor(0).toLongLong(), 1200);
    EXPECT_EQ(suma.Valor(1).toLongLong(), 1200 * 1201 / 2);
    EXPECT_EQ(suma.Valor(2).toLongLong(), 0);
}

// For this connection AbrirCursor must return a CursorOdbc, and it must read a single-row result
// correctly.
TEST_F(LecturaOdbc, AbrirCursorLoEligeParaPostgreSqlSobreOdbc) {
    const std::unique_ptr<Cursor> cursor = AbrirCursor(*conexion, QStringLiteral("SELECT 1 AS uno"), {});
    EXPECT_NE(dynamic_cast<CursorOdbc*>(cursor.get()), nullptr);
    ASSERT_TRUE(cursor->Siguiente());
    EXPECT_EQ(cursor->Nombre(0), QStringLiteral("uno"));
    EXPECT_EQ(cursor->Valor(0), QVariant(1));
    EXPECT_FALSE(cursor->Siguiente());
}

// The INSERT runs with its bound 42 even though the cursor reports no columns and no rows; the
// second cursor reads the row back to prove it.
TEST_F(LecturaOdbc, UnaSentenciaQueNoDevuelveFilasNoTieneColumnasNiFilas) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS cursor_destino"));
    Sql(QStringLiteral("CREATE TABLE cursor_destino (a INTEGER)"));
    CursorOdbc cursor(*conexion, QStringLiteral("INSERT INTO cursor_destino VALUES (?)"), {42});
    EXPECT_EQ(cursor.Columnas(), 0);
    EXPECT_FALSE(cursor.Siguiente());
    CursorOdbc cuenta(*conexion, QStringLiteral("SELECT a FROM cursor_destino"), {});
    ASSERT_TRUE(cuenta.Siguiente());
    EXPECT_EQ(cuenta.Valor(0), QVariant(42));
}

// The cursor is destroyed after its connection has already closed. The same named connection is
// then reopened, and the unchanged conexion must still open a working cursor.
TEST_F(LecturaOdbc, SobreviveAQueSeCierreLaConexionAntesQueEl) {
    {
        CursorOdbc cursor(*conexion, QStringLiteral("SELECT g FROM generate_series(1, 10) g"), {});
        ASSERT_TRUE(cursor.Siguiente());
        // Closing the connection frees its statements; the cursor must not
        // free its own again.
        QSqlDatabase::database(kConexion, false).close();
    }
    QSqlDatabase base = QSqlDatabase::database(kConexion, false);
    ASSERT_TRUE(base.open()) << base.lastError().text().toStdString();
    CursorOdbc despues(*conexion, QStringLiteral("SELECT 4"), {});
    ASSERT_TRUE(despues.Siguiente());
    EXPECT_EQ(despues.Valor(0), QVariant(4));
}

// An in-memory SQLite connection needs no PostgreSQL variables. The inner scope ends the
// QSqlDatabase copy before removeDatabase, and Admite must refuse the connection.
TEST(CursorOdbcSinOdbc, NoAdmiteUnaConexionDeOtroControlador) {
    const QString nombre = QStringLiteral("prueba_cursor_odbc_sqlite");
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        base.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(base.open());
        EXPECT_FALSE(CursorOdbc::Admite(Conexion(nombre)));
        base.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

// --- Errors --------------------------------------------------------------------------

TEST_F(LecturaOdbc, UnaConsultaRechazadaDaElTextoDelServidorYLaConexionSigueSirviendo) {
    // The bound parameter makes the query go through parameter binding before the server refuses
    // it. The error must carry the database error number, the exact statement, the server's text
    // and the "(código " part, and the connection must serve a new cursor afterwards.
    const QString sql = QStringLiteral("SELECT * FROM tabla_que_no_existe WHERE a = ?");
    try {
        CursorOdbc cursor(*conexion, sql, {QStringLiteral("x")});
        FAIL() << "the query was not refused";
    } catch (const ErrorSistema& error) {
        EXPECT_EQ(error.Numero(), NumeroError::BaseDatos);
        EXPECT_EQ(error.Sentencia(), sql);
        EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("tabla_que_no_existe")))
            << error.Descripcion().toStdString();
        EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("(código "))) << error.Descripcion().toStdString();
    }
    CursorOdbc despues(*conexion, QStringLiteral("SELECT 2"), {});
    ASSERT_TRUE(despues.Siguiente());
    EXPECT_EQ(despues.Valor(0), QVariant(2));
}

TEST_F(LecturaOdbc, UnFalloAMitadDeLaLecturaSaleDeSiguienteYLaConexionSigueSirviendo) {
    // The driver fetches 1000 rows at a time from the server: the division
    // by zero comes at the third fetch, long after the statement ran.
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT 1 / (g - 2500) FROM generate_series(1, 3000) g"), {});
    int leidas = 0;
    try {
        while (cursor.Siguiente()) ++leidas;
        FAIL() << "no error after " << leidas << " rows";
    } catch (const ErrorSistema& error) {
        EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("division by zero")))
            << error.Descripcion().toStdString();
    }
    // At least one full block must have arrived before the failure, and never the 2499 rows a
    // row-by-row read would give, since the fetch holding row 2500 fails as a whole.
    EXPECT_GE(leidas, 1000);
    EXPECT_LT(leidas, 2499);
    CursorOdbc despues(*conexion, QStringLiteral("SELECT 3"), {});
    ASSERT_TRUE(despues.Siguiente());
    EXPECT_EQ(despues.Valor(0), QVariant(3));
}

// --- Values ----------------------------------------------------------------------------

struct CasoValor {
    // Also the suffix of the test name, so each must be a unique identifier.
    const char* nombre;
    const char* expresion;        // the one column of the query, named "valor"
    QMetaType::Type tipo;         // what Tipo reports
    QVariant (*esperado)();       // what Valor gives
};

// Several expectations differ from a plain type mapping. NUMERIC reports Double but gives its full
// digits as a QString. REAL reports Float but gives text. BOOLEAN arrives as the string "1". TIME
// drops its fractions, TIMESTAMP keeps only milliseconds and CHAR keeps its padding. Nulls are
// null QVariants of the reported type, not invalid ones.
const CasoValor kCasosValor[] = {
    {"NumeroConTodasSusCifras", "CAST('12345678901234.5678' AS NUMERIC(18,4))", QMetaType::Double,
     [] { return QVariant(QStringLiteral("12345678901234.5678")); }},
    {"NumeroMasLargoQueSuLugar",
     "CAST('-123456789012345678901234567890.123456789012345678901234567890' AS NUMERIC)", QMetaType::Double,
     [] { return QVariant(QStringLiteral("-123456789012345678901234567890.123456789012345678901234567890")); }},
    {"RealComoTexto", "CAST(1.5 AS REAL)", QMetaType::Float, [] { return QVariant(QStringLiteral("1.5")); }},
    {"FijoConSuRelleno", "CAST('ab' AS CHAR(5))", QMetaType::QString, [] { return QVariant(QStringLiteral("ab   ")); }},
    {"TextoFueraDelPlanoBasico", "CAST('ñ😀ñ😀ñ😀' AS VARCHAR(3))", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ñ😀ñ")); }},
    {"TextoLargoEntero", "repeat('abcdefghij', 10000)", QMetaType::QString,
     [] { return QVariant(QStringLiteral("abcdefghij").repeated(10000)); }},
    {"TextoLargoNoLatino", "repeat('ñ€中😀', 3000)", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ñ€中😀").repeated(3000)); }},
    {"CuatroBytesPorCaracterMasQueSuLugar", "CAST('😀😀😀' AS VARCHAR(3))", QMetaType::QString,
     [] { return QVariant(QStringLiteral("😀😀😀")); }},
    {"FijoNoLatinoConSuRelleno", "CAST('ñ中' AS CHAR(4))", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ñ中  ")); }},
    {"TextoNulo", "CAST(NULL AS VARCHAR(10))", QMetaType::QString,
     [] { return QVariant(QMetaType(QMetaType::QString)); }},
    {"TextoVacio", "CAST('' AS VARCHAR(10))", QMetaType::QString, [] { return QVariant(QStringLiteral("")); }},
    {"LogicoComoLoEscribeElControlador", "TRUE", QMetaType::QString, [] { return QVariant(QStringLiteral("1")); }},
    {"BinarioLargoEntero", "decode(repeat('00ff10', 33334), 'hex')", QMetaType::QByteArray,
     [] { return QVariant(QByteArray::fromHex("00ff10").repeated(33334)); }},
    {"BinarioVacioNoNulo", "CAST('' AS BYTEA)", QMetaType::QByteArray, [] { return QVariant(QByteArray("", 0)); }},
    {"BinarioNulo", "CAST(NULL AS BYTEA)", QMetaType::QByteArray,
     [] { return QVariant(QMetaType(QMetaType::QByteArray)); }},
    {"FechaNula", "CAST(NULL AS DATE)", QMetaType::QDate, [] { return QVariant(QMetaType(QMetaType::QDate)); }},
    {"NumeroNulo", "CAST(NULL AS NUMERIC(10,2))", QMetaType::Double,
     [] { return QVariant(QMetaType(QMetaType::Double)); }},
    {"CortoComoEntero", "CAST(-3 AS SMALLINT)", QMetaType::Short, [] { return QVariant(-3); }},
    {"EnteroGrande", "CAST(-9000000000 AS BIGINT)", QMetaType::LongLong,
     [] { return QVariant::fromValue<qlonglong>(-9000000000LL); }},
    {"ObjetoSinSigno", "CAST(4000000000 AS OID)", QMetaType::UInt, [] { return QVariant(4000000000u); }},
    {"Fecha", "CAST('2024-02-29' AS DATE)", QMetaType::QDate, [] { return QVariant(QDate(2024, 2, 29)); }},
    {"HoraSinFracciones", "CAST('13:14:15.678' AS TIME)", QMetaType::QTime,
     [] { return QVariant(QTime(13, 14, 15)); }},
    {"MomentoAlMilisegundo", "CAST('2024-02-29 13:14:15.123456' AS TIMESTAMP)", QMetaType::QDateTime,
     [] { return QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 123))); }},
};

// Each CasoValor runs the same test as its own named case.
class ValorOdbc : public ConPostgres<::testing::TestWithParam<CasoValor>> {};

// Builds "SELECT <expression> AS valor" and demands exactly one row. The comparison uses
// EXPECT_TRUE rather than EXPECT_EQ so that a failure prints through Describir, which shortens
// long values.
TEST_P(ValorOdbc, LlegaEnteroYConSuTipo) {
    const QString sql = QStringLiteral("SELECT %1 AS valor").arg(QString::fromUtf8(GetParam().expresion));
    CursorOdbc cursor(*conexion, sql, {});
    ASSERT_EQ(cursor.Columnas(), 1);
    EXPECT_EQ(cursor.Nombre(0), QStringLiteral("valor"));
    EXPECT_EQ(cursor.Tipo(0).id(), GetParam().tipo) << cursor.Tipo(0).name();
    ASSERT_TRUE(cursor.Siguiente());
    const QVariant esperado = GetParam().esperado();
    const QVariant leido = cursor.Valor(0);
    EXPECT_EQ(leido.metaType(), esperado.metaType()) << leido.metaType().name();
    EXPECT_EQ(leido.isNull(), esperado.isNull());
    EXPECT_TRUE(leido == esperado) << Describir(leido) << " instead of " << Describir(esperado);
    EXPECT_FALSE(cursor.Siguiente());
}

// Case names come from the nombre field.
INSTANTIATE_TEST_SUITE_P(Casos, ValorOdbc, ::testing::ValuesIn(kCasosValor),
                         [](const ::testing::TestParamInfo<CasoValor>& info) { return std::string(info.param.nombre); });

// --- Bound parameters ------------------------------------------------------------------

struct CasoParametro {
    // Used as the name of the test case.
    const char* nombre;
    const char* condicion;   // on the one row of cursor_parametros, with one parameter
    // Builds the one bound value.
    QVariant (*parametro)();
    int filas;               // rows that meet it
};

// TextoRecortado matches the padded '  Compañía 😀  ' only after trimming, with an emoji beyond the
// basic plane. TextoDistinto drops the ñ and must match nothing, so the bound text is compared
// exactly. TextoNulo needs the CAST so the server can type a Null parameter.
const CasoParametro kCasosParametro[] = {
    {"TextoRecortado", "LTRIM(RTRIM(nombre)) = ?", [] { return QVariant(QStringLiteral("Compañía 😀")); }, 1},
    {"TextoDistinto", "LTRIM(RTRIM(nombre)) = ?", [] { return QVariant(QStringLiteral("Compania")); }, 0},
    {"TextoLargo", "largo = ?", [] { return QVariant(QStringLiteral("ñ").repeated(1000)); }, 1},
    {"Entero", "numero = ?", [] { return QVariant(7); }, 1},
    {"EnteroGrande", "grande = ?", [] { return QVariant::fromValue<qlonglong>(9000000000LL); }, 1},
    {"Doble", "doble = ?", [] { return QVariant(2.5); }, 1},
    {"Logico", "logico = ?", [] { return QVariant(true); }, 1},
    {"Fecha", "fecha = ?", [] { return QVariant(QDate(2024, 2, 29)); }, 1},
    {"Momento", "momento = ?", [] { return QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 123))); }, 1},
    {"Binario", "binario = ?", [] { return QVariant(QByteArray("\x00\xff", 2)); }, 1},
    {"TextoNulo", "CAST(? AS VARCHAR) IS NULL", [] { return QVariant(QMetaType(QMetaType::QString)); }, 1},
};

class ParametroOdbc : public ConPostgres<::testing::TestWithParam<CasoParametro>> {};

// Each case recreates a one-row table and counts the rows meeting the condition with the bound
// value.
TEST_P(ParametroOdbc, SeEnlazaConSuTipo) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS cursor_parametros"));
    Sql(QStringLiteral("CREATE TABLE cursor_parametros (nombre VARCHAR(255), largo TEXT, numero INTEGER, "
                       "grande BIGINT, doble DOUBLE PRECISION, logico BOOLEAN, fecha DATE, momento TIMESTAMP, "
                       "binario BYTEA)"));
    Sql(QStringLiteral("INSERT INTO cursor_parametros VALUES ('  Compañía 😀  ', repeat('ñ', 1000), 7, 9000000000, "
                       "2.5, TRUE, '2024-02-29', '2024-02-29 13:14:15.123', '\\x00ff')"));
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM cursor_parametros WHERE %1").arg(QString::fromUtf8(GetParam().condicion));
    // The parameter list holds only the value this case builds.
    CursorOdbc cursor(*conexion, sql, {GetParam().parametro()});
    ASSERT_TRUE(cursor.Siguiente());
    EXPECT_EQ(cursor.Valor(0).toInt(), GetParam().filas);
}

INSTANTIATE_TEST_SUITE_P(Casos, ParametroOdbc, ::testing::ValuesIn(kCasosParametro),
                         [](const ::testing::TestParamInfo<CasoParametro>& info) {
                             return std::string(info.param.nombre);
                         });

// --- Rows around the edges of a block ------------------------------------------------------

class FilasOdbc : public ConPostgres<::testing::TestWithParam<int>> {};

// The row count itself is a bound parameter. Each row must come in order with a 32-character md5,
// and Siguiente must stay false after the end.
TEST_P(FilasOdbc, TodasEnOrdenYNingunaMas) {
    const int cantidad = GetParam();
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT g, md5(g::text) FROM generate_series(1, ?) g ORDER BY g"),
                      {cantidad});
    int leidas = 0;
    while (cursor.Siguiente()) {
        ++leidas;
        ASSERT_EQ(cursor.Valor(0), QVariant(leidas));
        ASSERT_EQ(cursor.Valor(1).toString().size(), 32);
    }
    EXPECT_EQ(leidas, cantidad);
    EXPECT_FALSE(cursor.Siguiente());
}

// The counts cover 0 rows, 1 row, and one below, at and one above CursorOdbc::FilasPorBloque, plus
// two full blocks and three rows more, so every way a result can end relative to a block boundary
// is read.
INSTANTIATE_TEST_SUITE_P(Cantidades, FilasOdbc,
                         ::testing::Values(0, 1, CursorOdbc::FilasPorBloque - 1, CursorOdbc::FilasPorBloque,
                                           CursorOdbc::FilasPorBloque + 1, 2 * CursorOdbc::FilasPorBloque + 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Filas" + std::to_string(info.param);
                         });
