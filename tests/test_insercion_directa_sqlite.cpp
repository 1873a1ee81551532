// The embedded engine's direct insertion: rows stored straight from a
// reader's current row, each value as the engine holds it, with the copy's
// values only for the fixed columns and in place of a Null.

#include "framework/cursor_sqlite.h"
#include "framework/error_sistema.h"
#include "framework/insercion_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A database of the embedded engine in memory, with one table whose
// columns have every declared affinity.
class InsercionDirectaSqliteBase : public ::testing::Test {
protected:
    // Each test gets its own in-memory database, which is discarded when it is closed.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &base), SQLITE_OK);
        // By SQLite's affinity rules, VARCHAR gives TEXT and DATE gives NUMERIC, so the columns
        // cover text, integer, real, blob and numeric affinity.
        Sql("CREATE TABLE t (k VARCHAR(20), i INTEGER, r REAL, x TEXT, b BLOB, n NUMERIC(18,4), d DATE)");
    }
    void TearDown() override {
        // Neither the reader nor the insertion leaves a statement behind.
        EXPECT_EQ(sqlite3_close(base), SQLITE_OK);
    }

    void Sql(const char* sql) { ASSERT_EQ(sqlite3_exec(base, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    // Returns column 0 of the first row as a 64-bit integer, and is used for the COUNT checks.
    long long Entero(const std::string& sql) {
        sqlite3_stmt* sentencia = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(base, sql.c_str(), -1, &sentencia, nullptr), SQLITE_OK) << sql;
        EXPECT_EQ(sqlite3_step(sentencia), SQLITE_ROW) << sql;
        const long long valor = sqlite3_column_int64(sentencia, 0);
        sqlite3_finalize(sentencia);
        return valor;
    }

    // Copies the rows of key 'A' as key 'B' through the direct insertion,
    // every column but the key taken from the reader.
    long long CopiarComoB(const std::vector<QVariant>& siNulo = {}) {
        const QStringList columnas{QStringLiteral("k"), QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("x"),
                                   QStringLiteral("b"), QStringLiteral("n"), QStringLiteral("d")};
        // The entry with index -1 supplies the fixed key B. Every other entry names reader column
        // i, with siNulo[i - 1] as its replacement for a Null, so column i takes siNulo[0] and
        // column d takes siNulo[5].
        std::vector<ColumnaDirecta> valores{{-1, QStringLiteral("B"), {}}};
        for (int i = 1; i < columnas.size(); ++i) valores.push_back({i, {}, siNulo.empty() ? QVariant() : siNulo[i - 1]});
        CursorSqlite lector(base, QStringLiteral("SELECT k, i, r, x, b, n, d FROM t WHERE k = 'A'"), {});
        InsercionSqlite insercion(base, QStringLiteral("t"));
        std::unique_ptr<InsercionDirecta> directa = insercion.AbrirDirecta(lector, columnas, valores);
        // EXPECT rather than ASSERT because the function returns a value; returning 0 then makes
        // the caller's ASSERT on the count fail.
        EXPECT_NE(directa, nullptr);
        if (directa == nullptr) return 0;
        long long copiadas = 0;
        // Each step moves the reader to the next A row, and InsertarActual stores that current
        // row.
        while (lector.Siguiente()) {
            directa->InsertarActual();
            ++copiadas;
        }
        return copiadas;
    }

    sqlite3* base = nullptr;
};

// One source value, given as an SQL literal, in one column.
struct CasoValor {
    const char* nombre;
    const char* columna;
    const char* literal;
};

void PrintTo(const CasoValor& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class ValorDirecto : public InsercionDirectaSqliteBase, public ::testing::WithParamInterface<CasoValor> {};

TEST_P(ValorDirecto, LlegaConSuClaseDeAlmacenamientoYSusBytes) {
    const CasoValor& caso = GetParam();
    // The A row gets the literal in one column and Null in every other column.
    Sql(("INSERT INTO t (k, " + std::string(caso.columna) + ") VALUES ('A', " + caso.literal + ")").c_str());
    ASSERT_EQ(CopiarComoB(), 1);
    // `IS` compares text and binary values over all their bytes.
    const std::string columna = caso.columna;
    // Joins the A and B rows. IS compares the values, typeof checks that the storage class was
    // kept, and the byte length of each value cast to BLOB catches text that was cut at a NUL or
    // re-encoded.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t a, t b WHERE a.k = 'A' AND b.k = 'B' AND a." + columna + " IS b." + columna +
                     " AND typeof(a." + columna + ") = typeof(b." + columna + ") AND length(CAST(a." + columna +
                     " AS BLOB)) IS length(CAST(b." + columna + " AS BLOB))"),
              1);
    // Rules out the B value arriving as Null, since the source literal in every case here is
    // non-Null.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t WHERE " + columna + " IS NULL AND k = 'B'"), 0);
}

// EnteroMasAllaDeUnDouble is one more than 2^53, which a double cannot hold, so any trip through a
// double would change it. The cases that put text or a real into the integer column check that
// values the affinity cannot convert without loss keep their source storage class.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorDirecto,
    ::testing::Values(CasoValor{"EnteroMayor", "i", "9223372036854775807"},
                      CasoValor{"EnteroMenor", "i", "-9223372036854775808"},
                      CasoValor{"EnteroMasAllaDeUnDouble", "n", "9007199254740993"},
                      CasoValor{"Real", "r", "0.1"},
                      CasoValor{"RealEnorme", "r", "1.7976931348623157e308"},
                      CasoValor{"RealDiminuto", "r", "4.9e-324"},
                      CasoValor{"TextoConNul", "x", "CAST(X'61006200' AS TEXT)"},
                      CasoValor{"TextoQueNoEsUtf8", "x", "CAST(X'C328FFFE' AS TEXT)"},
                      CasoValor{"TextoVacio", "x", "''"},
                      CasoValor{"TextoLargo", "x", "hex(randomblob(100000))"},
                      CasoValor{"BinarioVacio", "b", "X''"},
                      CasoValor{"BinarioConCeros", "b", "X'00FF000000'"},
                      CasoValor{"DecimalComoTexto", "n", "'12345678901234.5678'"},
                      CasoValor{"TextoEnColumnaEntera", "i", "'abc'"},
                      CasoValor{"RealEnColumnaEntera", "i", "1.5"},
                      CasoValor{"BinarioEnColumnaDeTexto", "x", "X'0001'"},
                      CasoValor{"EnteroEnColumnaDeTexto", "x", "42"},
                      CasoValor{"FechaComoTexto", "d", "'1999-12-31'"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(InsercionDirectaSqliteBase, UnNuloTomaElValorDadoParaSuColumna) {
    Sql("INSERT INTO t (k) VALUES ('A')");
    // Text: empty; numbers: 0; binary and dates: no empty value, Null.
    ASSERT_EQ(CopiarComoB({qlonglong(0), 0.0, QString(QLatin1String("")), QVariant(QMetaType(QMetaType::QByteArray)),
                           QVariant::fromValue<short>(0), QVariant()}),
              1);
    // Checks each column's storage class as well as its value: integer 0, real 0, empty text, n
    // equal to 0, and Null for b and d.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t WHERE k = 'B' AND typeof(i) = 'integer' AND i = 0 AND typeof(r) = 'real' "
                     "AND r = 0 AND typeof(x) = 'text' AND x = '' AND b IS NULL AND n = 0 AND d IS NULL"),
              1);
}

TEST_F(InsercionDirectaSqliteBase, UnaFilaRechazadaSePuedeReintentarYLasDemasSiguen) {
    Sql("INSERT INTO t (k, x) VALUES ('A', 'uno'), ('A', 'no'), ('A', 'tres')");
    // The trigger aborts only the insert whose x is 'no', which is the second row in rowid order.
    Sql("CREATE TRIGGER rechazo BEFORE INSERT ON t WHEN NEW.x = 'no' BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    const QStringList columnas{QStringLiteral("k"), QStringLiteral("x")};
    {
        CursorSqlite lector(base, QStringLiteral("SELECT k, x FROM t WHERE k = 'A' ORDER BY rowid"), {});
        InsercionSqlite insercion(base, QStringLiteral("t"));
        std::unique_ptr<InsercionDirecta> directa =
            insercion.AbrirDirecta(lector, columnas, {{-1, QStringLiteral("B"), {}}, {1, {}, {}}});
        ASSERT_NE(directa, nullptr);
        ASSERT_TRUE(lector.Siguiente());
        directa->InsertarActual();
        ASSERT_TRUE(lector.Siguiente());
        EXPECT_THROW(directa->InsertarActual(), ErrorSistema);
        // The cause removed, the same row again: the reader has not moved.
        Sql("DROP TRIGGER rechazo");
        directa->InsertarActual();
        ASSERT_TRUE(lector.Siguiente());
        directa->InsertarActual();
        EXPECT_FALSE(lector.Siguiente());
    }
    // Three B rows, not four: the rejected attempt left nothing behind, and the retry stored its
    // row once.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t WHERE k = 'B'"), 3);
    // Each B row carries the x of an A row, so the retry stored the second row rather than
    // skipping to the third.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t a, t b WHERE a.k = 'A' AND b.k = 'B' AND a.x = b.x"), 3);
}

TEST_F(InsercionDirectaSqliteBase, LaInsercionComunSigueSirviendoTrasLaDirecta) {
    Sql("INSERT INTO t (k, x, b) VALUES ('A', 'texto', X'0102')");
    const QStringList columnas{QStringLiteral("k"), QStringLiteral("x"), QStringLiteral("b")};
    {
        CursorSqlite lector(base, QStringLiteral("SELECT k, x, b FROM t WHERE k = 'A'"), {});
        InsercionSqlite insercion(base, QStringLiteral("t"));
        {
            // The direct insertion lives in its own block so it is destroyed before Insertar uses
            // the same InsercionSqlite.
            std::unique_ptr<InsercionDirecta> directa =
                insercion.AbrirDirecta(lector, columnas, {{-1, QStringLiteral("B"), {}}, {1, {}, {}}, {2, {}, {}}});
            ASSERT_NE(directa, nullptr);
            ASSERT_TRUE(lector.Siguiente());
            directa->InsertarActual();
        }
        // Same columns, same prepared statement: every value bound anew.
        insercion.Insertar(columnas, {{QStringLiteral("C"), QStringLiteral("otro"), QByteArray("\x03", 1)}});
    }
    // The B row keeps the reader's values and the C row has only its own, so no binding was left
    // over from the direct insertion.
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t WHERE k = 'B' AND x = 'texto' AND b = X'0102'"), 1);
    EXPECT_EQ(Entero("SELECT COUNT(*) FROM t WHERE k = 'C' AND x = 'otro' AND b = X'03'"), 1);
}

TEST_F(InsercionDirectaSqliteBase, UnLectorDeOtraBaseNoDaInsercionDirecta) {
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &otra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otra, "CREATE TABLE t (k TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        CursorSqlite lector(otra, QStringLiteral("SELECT k FROM t"), {});
        InsercionSqlite insercion(base, QStringLiteral("t"));
        // The reader belongs to otra while the insertion writes to base, so no direct insertion is
        // given. The block ends the reader before otra is closed, which lets that close succeed.
        EXPECT_EQ(insercion.AbrirDirecta(lector, {QStringLiteral("k")}, {{0, {}, {}}}), nullptr);
    }
    EXPECT_EQ(sqlite3_close(otra), SQLITE_OK);
}

}  // namespace
