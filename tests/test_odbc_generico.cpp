/*
 * Exercises the ODBC cursor CursorOdbc and the column-array insertion InsercionOdbc against live
 * servers reached through ConexionOdbcPrueba, whose Abrir opens the connection in SetUp and whose
 * Cerrar closes it in TearDown. Tests write rows with Sql, read them back with CursorOdbc or
 * Escalar, and compare with the expected values. The groups cover the exact value of each MariaDB
 * column type when read, bound as a parameter and copied; results read in blocks of FilasPorBloque
 * rows, with long values fetched again; the session lock wait taken from TiempoComando; array
 * insertion on each ODBC engine; and what MariaDB keeps when an array is refused.
 */
#include "copy/pasos_copia.h"
#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/insercion_odbc.h"
#include "framework/motor_datos.h"
#include "framework/odbc_parametros.h"
#include "support/conexion_odbc_prueba.h"
#include "support/impresion_qt.h"

#include <QByteArray>
#include <QDate>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sstream>

// The generic ODBC data path (cursor and insertion through the ODBC interface
// itself) on MariaDB, where Qt's ODBC driver corrupts text, and on
// PostgreSQL with its own driver profile.

namespace {

// Byte arrays are shown as hex of their first 40 bytes plus their size; everything else goes
// through PrintTo. The result is cut at 100 characters, so a 100 KB value does not flood the
// failure output.
std::string Describir(const QVariant& valor) {
    std::ostringstream salida;
    if (valor.metaType().id() == QMetaType::QByteArray && !valor.isNull())
        salida << "0x" << valor.toByteArray().left(40).toHex().toStdString() << " (QByteArray of "
               << valor.toByteArray().size() << ")";
    else
        PrintTo(valor, &salida);
    std::string texto = salida.str();
    if (texto.size() > 100) texto = texto.substr(0, 100) + "... (" + std::to_string(texto.size()) + " characters)";
    return texto;
}

// Stricter than QVariant's ==: the types and the nullness must match as well. A null QString and
// an empty one compare equal under ==, and so would values of different types that convert to each
// other; here both count as different.
bool Igual(const QVariant& leido, const QVariant& esperado) {
    return leido.metaType() == esperado.metaType() && leido.isNull() == esperado.isNull() && leido == esperado;
}

}  // namespace

// --- Every value exactly as MariaDB holds it, read, bound and inserted ------------------

struct CasoMariaDb {
    const char* nombre;
    const char* tipoColumna;
    // Inserted verbatim into the INSERT, so it may be an SQL expression such as REPEAT or UNHEX.
    const char* literal;          // the stored value, as SQL
    // For decimals, doubles, dates and times this is the column's type, while Valor returns text;
    // the cases check both separately.
    QMetaType::Type tipo;         // what the cursor's Tipo reports
    // A function pointer, so each capture-less lambda below builds a fresh QVariant on every call.
    QVariant (*esperado)();       // what Valor gives
};

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must come back as an integer.
// Decimals, doubles, dates and times come back as text, which keeps every digit and values QDate
// and QTime cannot hold, such as the zero date or -838:59:59. Nulls are expected as nulls of the
// column's own type. VARCHAR(3) counts characters, so three four-byte characters fit.
const CasoMariaDb kCasosMariaDb[] = {
    {"TextoConEnesYJapones", "VARCHAR(40)", "'ÑANDÚ 日本'", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ÑANDÚ 日本")); }},
    {"TextoConUAcentuada", "VARCHAR(40)", "'NÚMERO'", QMetaType::QString,
     [] { return QVariant(QStringLiteral("NÚMERO")); }},
    {"TextoQueElCaminoAnchoCorrompe", "VARCHAR(40)", "'ØÙÚÛ 付'", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ØÙÚÛ 付")); }},
    {"TextoDeCuatroBytesPorCaracter", "VARCHAR(3)", "'😀ñ😀'", QMetaType::QString,
     [] { return QVariant(QStringLiteral("😀ñ😀")); }},
    {"TextoLargoEntero", "TEXT", "REPEAT('ÑANDÚ 日本 ', 3000)", QMetaType::QString,
     [] { return QVariant(QStringLiteral("ÑANDÚ 日本 ").repeated(3000)); }},
    {"TextoVacio", "VARCHAR(10)", "''", QMetaType::QString, [] { return QVariant(QStringLiteral("")); }},
    {"TextoNulo", "VARCHAR(10)", "NULL", QMetaType::QString, [] { return QVariant(QMetaType(QMetaType::QString)); }},
    {"FijoSinSuRelleno", "CHAR(5)", "'ab'", QMetaType::QString, [] { return QVariant(QStringLiteral("ab")); }},
    {"DecimalConTodasSusCifras", "DECIMAL(18,4)", "12345678901234.5678", QMetaType::Double,
     [] { return QVariant(QStringLiteral("12345678901234.5678")); }},
    {"DecimalNegativo", "DECIMAL(18,4)", "-0.0001", QMetaType::Double,
     [] { return QVariant(QStringLiteral("-0.0001")); }},
    {"DobleComoTexto", "DOUBLE", "0.1", QMetaType::Double, [] { return QVariant(QStringLiteral("0.1")); }},
    {"EnteroGrandeMasAllaDeUnDoble", "BIGINT", "9007199254740993", QMetaType::LongLong,
     [] { return QVariant::fromValue<qlonglong>(9007199254740993LL); }},
    {"EnteroGrandeSinSigno", "BIGINT UNSIGNED", "18446744073709551615", QMetaType::ULongLong,
     [] { return QVariant::fromValue<qulonglong>(18446744073709551615ULL); }},
    {"Entero", "INT", "-2147483648", QMetaType::Int, [] { return QVariant(-2147483647 - 1); }},
    {"Fecha", "DATE", "'2024-02-29'", QMetaType::QDate, [] { return QVariant(QStringLiteral("2024-02-29")); }},
    {"FechaCero", "DATE", "'0000-00-00'", QMetaType::QDate, [] { return QVariant(QStringLiteral("0000-00-00")); }},
    {"FechaNula", "DATE", "NULL", QMetaType::QDate, [] { return QVariant(QMetaType(QMetaType::QDate)); }},
    {"Hora", "TIME", "'13:14:15'", QMetaType::QTime, [] { return QVariant(QStringLiteral("13:14:15")); }},
    {"HoraFueraDelDia", "TIME", "'-838:59:59'", QMetaType::QTime,
     [] { return QVariant(QStringLiteral("-838:59:59")); }},
    {"Momento", "DATETIME", "'2024-02-29 13:14:15'", QMetaType::QDateTime,
     [] { return QVariant(QStringLiteral("2024-02-29 13:14:15")); }},
    {"MomentoConFracciones", "DATETIME(6)", "'2024-02-29 13:14:15.123456'", QMetaType::QDateTime,
     [] { return QVariant(QStringLiteral("2024-02-29 13:14:15.123456")); }},
    {"MomentoCero", "DATETIME", "'0000-00-00 00:00:00'", QMetaType::QDateTime,
     [] { return QVariant(QStringLiteral("0000-00-00 00:00:00")); }},
    {"BinarioConCeros", "BLOB", "UNHEX('00FF000A00')", QMetaType::QByteArray,
     [] { return QVariant(QByteArray("\x00\xff\x00\x0a\x00", 5)); }},
    {"BinarioLargoEntero", "LONGBLOB", "UNHEX(REPEAT('00FF10', 33334))", QMetaType::QByteArray,
     [] { return QVariant(QByteArray::fromHex("00ff10").repeated(33334)); }},
    {"BinarioVacioNoNulo", "BLOB", "''", QMetaType::QByteArray, [] { return QVariant(QByteArray("", 0)); }},
    {"BinarioNulo", "BLOB", "NULL", QMetaType::QByteArray, [] { return QVariant(QMetaType(QMetaType::QByteArray)); }},
    {"BinarioLargoNulo", "LONGBLOB", "NULL", QMetaType::QByteArray,
     [] { return QVariant(QMetaType(QMetaType::QByteArray)); }},
    {"TextoLargoNulo", "LONGTEXT", "NULL", QMetaType::QString, [] { return QVariant(QMetaType(QMetaType::QString)); }},
};

class ValorMariaDb : public ::testing::TestWithParam<CasoMariaDb>, protected ConexionOdbcPrueba {
protected:
    void SetUp() override {
        Abrir(MotorOdbc::MariaDb);
        // A skip or fatal failure inside Abrir only leaves Abrir, so SetUp has to return by itself
        // before running SQL on an unopened connection.
        if (IsSkipped() || HasFatalFailure()) return;
        const QString tipo = QString::fromUtf8(GetParam().tipoColumna);
        // Both tables are dropped first, so leftovers from an earlier run cannot change the
        // counts.
        for (const char* tabla : {"odbc_origen", "odbc_copia"}) {
            Sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(tabla)));
            Sql(QStringLiteral("CREATE TABLE %1 (id INT, valor %2)").arg(QLatin1String(tabla), tipo));
        }
        Sql(QStringLiteral("INSERT INTO odbc_origen VALUES (1, %1)").arg(QString::fromUtf8(GetParam().literal)));
    }
    // TearDown runs after a skip as well, so Cerrar must cope with a connection that never opened.
    void TearDown() override { Cerrar(); }
};

TEST_P(ValorMariaDb, SeLeeComoEstaGuardado) {
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT valor FROM odbc_origen"), {}, perfil);
    ASSERT_EQ(cursor.Columnas(), 1);
    // Tipo is read before the first Siguiente, from the result's description alone.
    EXPECT_EQ(cursor.Tipo(0).id(), GetParam().tipo) << cursor.Tipo(0).name();
    ASSERT_TRUE(cursor.Siguiente());
    const QVariant esperado = GetParam().esperado();
    const QVariant leido = cursor.Valor(0);
    EXPECT_TRUE(Igual(leido, esperado)) << Describir(leido) << " instead of " << Describir(esperado);
    // Exactly one row: a second Siguiente reports the end.
    EXPECT_FALSE(cursor.Siguiente());
}

TEST_P(ValorMariaDb, EnlazadoEncuentraSuFilaByteAByte) {
    const QVariant valor = GetParam().esperado();
    // = never matches NULL, so the null case checks the bound value with IS NULL as well; BINARY
    // compares bytes, so a collation that ignores case or accents cannot make a wrong value match.
    const QString condicion = EsNuloParaBase(valor) ? QStringLiteral("valor IS NULL AND ? IS NULL")
                                                     : QStringLiteral("BINARY valor = BINARY ?");
    // Binds the expected value as a parameter; exactly one row must match it.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_origen WHERE %1").arg(condicion), {valor}).toInt(), 1);
}

TEST_P(ValorMariaDb, SeCopiaSinCambiarUnByte) {
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT id, valor FROM odbc_origen"), {}, perfil);
    QList<QVariantList> filas;
    while (cursor.Siguiente()) filas << QVariantList{cursor.Valor(0), cursor.Valor(1)};
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_copia"), perfil);
    insercion.Insertar({QStringLiteral("id"), QStringLiteral("valor")}, filas);
    // <=> is MariaDB's null-safe equality, so a null copied as null counts as a match, while a
    // null copied as empty does not.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_copia c JOIN odbc_origen o ON o.id = c.id "
                                     "WHERE BINARY o.valor <=> BINARY c.valor"))
                  .toInt(),
              1);
    // Reading the copy back through the cursor closes the round trip: read, insert, read gives the
    // original value and type.
    CursorOdbc copia(*conexion, QStringLiteral("SELECT valor FROM odbc_copia"), {}, perfil);
    ASSERT_TRUE(copia.Siguiente());
    const QVariant esperado = GetParam().esperado();
    EXPECT_TRUE(Igual(copia.Valor(0), esperado)) << Describir(copia.Valor(0)) << " instead of " << Describir(esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorMariaDb, ::testing::ValuesIn(kCasosMariaDb),
                         [](const ::testing::TestParamInfo<CasoMariaDb>& info) { return std::string(info.param.nombre); });

// --- Reading in blocks -----------------------------------------------------------------------

class FilasMariaDb : public ::testing::TestWithParam<int>, protected ConexionOdbcPrueba {
protected:
    void SetUp() override { Abrir(MotorOdbc::MariaDb); }
    void TearDown() override { Cerrar(); }
};

TEST_P(FilasMariaDb, TodasEnOrdenConSusValoresLargosYNingunaMas) {
    // The count is bound twice, once to stop the recursion and once to filter. With 0 the anchor
    // still yields row 1, and n <= 0 removes it, giving an empty result.
    const int cantidad = GetParam();
    // Every seventh row has a text longer than its place in the block.
    CursorOdbc cursor(*conexion,
                      QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < ?) "
                                     "SELECT n, IF(n % 7 = 0, REPEAT(CONCAT('Ú', MD5(n)), 20), MD5(n)) FROM g "
                                     "WHERE n <= ? ORDER BY n"),
                      {cantidad, cantidad}, perfil);
    int leidas = 0;
    while (cursor.Siguiente()) {
        ++leidas;
        // An assertion, so the loop stops at the first row out of order instead of reporting every
        // later row.
        ASSERT_EQ(cursor.Valor(0).toLongLong(), leidas);
        // The value of this very row, long or not: a long one is read again
        // apart from its block.
        const QString md5 = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(leidas), QCryptographicHash::Md5).toHex());
        const QString esperado = leidas % 7 == 0 ? (QStringLiteral("Ú") + md5).repeated(20) : md5;
        ASSERT_EQ(cursor.Valor(1).toString(), esperado) << "row " << leidas;
    }
    EXPECT_EQ(leidas, cantidad);
    // Once ended, the cursor stays ended.
    EXPECT_FALSE(cursor.Siguiente());
}

INSTANTIATE_TEST_SUITE_P(Cantidades, FilasMariaDb,
                         ::testing::Values(0, 1, CursorOdbc::FilasPorBloque, CursorOdbc::FilasPorBloque + 1,
                                           2 * CursorOdbc::FilasPorBloque + 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Filas" + std::to_string(info.param); });

// --- Blocks where the connector reads long values from a block's first row only -------------

// Every value of a result whose columns all fit their cells is read from its
// block, none fetched again; in a result with a long column, a row whose
// value does not fit is fetched again as the first of a block, with larger
// cells for the column from then on, up to a bound past which rows come one
// at a time.
class BloquesMariaDb : public ::testing::Test, protected ConexionOdbcPrueba {
protected:
    void SetUp() override { Abrir(MotorOdbc::MariaDb); }
    void TearDown() override { Cerrar(); }

    // Two full blocks and a partial third, so the last block is short.
    static constexpr int kFilas = 2 * CursorOdbc::FilasPorBloque + 37;

    // Row `n`'s values: the largest each column holds on some rows, Nulls
    // and empty values on others.
    static QVariantList Fila(int n) {
        const QString nulo = QString();
        QVariantList fila{n};
        // n % 5 cycles through five kinds of rows: 0 the largest values, 1 nulls, 2 empty values,
        // 3 and 4 ordinary ones.
        switch (n % 5) {
        case 0:  // the longest value of each column, in 4-byte characters
            fila << QStringLiteral("😀").repeated(40) << QStringLiteral("😀ñ😀") << QStringLiteral("Ñ😀ÚØ日")
                 << QStringLiteral("-99999999999999.9999") << QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1)
                 << QStringLiteral("0000-00-00") << QByteArray(16, '\xff');
            break;
        case 1:  // Nulls
            fila << QVariant(QMetaType(QMetaType::QString)) << QVariant(QMetaType(QMetaType::QString))
                 << QVariant(QMetaType(QMetaType::QString)) << QVariant(QMetaType(QMetaType::Double))
                 << QVariant(QMetaType(QMetaType::LongLong)) << QVariant(QMetaType(QMetaType::QDate))
                 << QVariant(QMetaType(QMetaType::QByteArray));
            break;
        case 2:  // empty values
            fila << QString(QLatin1String("")) << QString(QLatin1String("")) << QString(QLatin1String(""))
                 << QStringLiteral("0.0000") << QVariant::fromValue<qlonglong>(0) << QStringLiteral("2024-02-29")
                 << QByteArray("", 0);
            break;
        default: {
            QByteArray bytes;
            // Sixteen bytes that differ from row to row: for n = 3 they are 48 to 63, for n = 20
            // they wrap to 64 to 79.
            for (int i = 0; i < 16; ++i) bytes.append(char((n * 16 + i) % 256));
            fila << QStringLiteral("Ú%1").arg(n) << QStringLiteral("a😀") << QStringLiteral("x")
                 << QStringLiteral("%1.0001").arg(n) << QVariant::fromValue<qlonglong>(9007199254740993LL + n)
                 << QStringLiteral("1999-12-31") << bytes;
        }
        }
        return fila;
    }

    void CrearTablaCorta() {
        Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_cortas"));
        Sql(QStringLiteral("CREATE TABLE odbc_cortas (id INTEGER, texto VARCHAR(40), tres VARCHAR(3), fijo CHAR(5), "
                           "importe DECIMAL(18,4), grande BIGINT, fecha DATE, binario VARBINARY(16))"));
        Sql(QStringLiteral("SET SESSION sql_mode = ''"));  // '0000-00-00' is a date there
        // Runs after the mode change, as rows 0, 5, 10 and so on carry the zero date.
        for (int n = 0; n < kFilas; ++n)
            Sql(QStringLiteral("INSERT INTO odbc_cortas VALUES (?,?,?,?,?,?,?,?)"), Fila(n));
    }
};

TEST_F(BloquesMariaDb, SoloColumnasCortasSeLeenEnBloquesExactasYNingunaDeNuevo) {
    CrearTablaCorta();
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT * FROM odbc_cortas ORDER BY id"), {}, perfil);
    // Every column has a bounded width, so a read takes a full block.
    EXPECT_EQ(cursor.FilasPorLectura(), CursorOdbc::FilasPorBloque);
    for (int n = 0; n < kFilas; ++n) {
        ASSERT_TRUE(cursor.Siguiente());
        const QVariantList esperada = Fila(n);
        for (int i = 0; i < esperada.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(n).arg(i).toStdString());
            const QVariant leido = cursor.Valor(i);
            // Nullness is checked apart, since the text or byte comparison cannot tell a null from
            // an empty value.
            EXPECT_EQ(leido.isNull(), esperada[i].isNull()) << Describir(leido);
            if (esperada[i].metaType().id() == QMetaType::QByteArray)
                EXPECT_EQ(leido.toByteArray(), esperada[i].toByteArray());
            else
                EXPECT_EQ(leido.toString(), esperada[i].toString());
        }
    }
    EXPECT_FALSE(cursor.Siguiente());
    // Even the longest values, in four-byte characters, fit their cells: nothing is fetched twice.
    EXPECT_EQ(cursor.FilasTraidasDeNuevo(), 0);
}

TEST_F(BloquesMariaDb, UnaColumnaLargaSigueExactaYPocasFilasSeTraenDeNuevo) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_largas"));
    Sql(QStringLiteral("CREATE TABLE odbc_largas (id INTEGER, corto VARCHAR(20), texto TEXT, binario BLOB)"));
    const auto largo = [](int n) { return QStringLiteral("Ñ😀%1,").arg(n).repeated(400); };
    const auto texto = [&](int n) -> QVariant {
        // The order of the tests decides the value: null every 13th row, empty every 11th, and the
        // long text only where neither applies.
        if (n % 13 == 0) return QVariant(QMetaType(QMetaType::QString));
        if (n % 11 == 0) return QString(QLatin1String(""));
        return n % 7 == 3 ? largo(n) : QStringLiteral("corto %1").arg(n);
    };
    const auto binario = [](int n) -> QVariant {
        if (n % 17 == 0) return QVariant(QMetaType(QMetaType::QByteArray));
        // 3000 bytes where n % 9 == 4, five bytes otherwise, null every 17th row first.
        return QByteArray(n % 9 == 4 ? 3000 : 5, char(n % 256));
    };
    int largas = 0;
    for (int n = 0; n < kFilas; ++n) {
        Sql(QStringLiteral("INSERT INTO odbc_largas VALUES (?,?,?,?)"),
            {n, QStringLiteral("😀").repeated(20), texto(n), binario(n)});
        // Counts rows with at least one long value, with the same precedence as the lambdas. n = 3
        // counts; n = 52 has n % 7 == 3 but is null by the 13 rule, and n % 9 is 7, so it does not
        // count.
        largas += (n % 7 == 3 && n % 13 != 0 && n % 11 != 0) || (n % 9 == 4 && n % 17 != 0) ? 1 : 0;
    }
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT id, corto, texto, binario FROM odbc_largas ORDER BY id"), {},
                      perfil);
    // Long columns do not force row-by-row reading from the start.
    EXPECT_GT(cursor.FilasPorLectura(), 1);
    for (int n = 0; n < kFilas; ++n) {
        ASSERT_TRUE(cursor.Siguiente());
        SCOPED_TRACE(n);
        ASSERT_EQ(cursor.Valor(0).toInt(), n);
        EXPECT_EQ(cursor.Valor(1).toString(), QStringLiteral("😀").repeated(20));
        EXPECT_EQ(cursor.Valor(2).isNull(), texto(n).isNull());
        EXPECT_EQ(cursor.Valor(2).toString(), texto(n).toString());
        EXPECT_EQ(cursor.Valor(3).isNull(), binario(n).isNull());
        EXPECT_EQ(cursor.Valor(3).toByteArray(), binario(n).toByteArray());
    }
    EXPECT_FALSE(cursor.Siguiente());
    // A few times per column, as its cells grow to hold its values (finding
    // a row by its position walks the connector's result from its start),
    // not once per long value.
    ASSERT_GT(largas, 20);
    // At least one row is fetched again, so the re-fetch path is used; the upper bound stays well
    // below the count of long rows checked above.
    EXPECT_GE(cursor.FilasTraidasDeNuevo(), 1);
    EXPECT_LE(cursor.FilasTraidasDeNuevo(), 2 * 8);
}

TEST_F(BloquesMariaDb, ValoresMayoresQueCualquierCeldaSiguenExactos) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_enormes"));
    Sql(QStringLiteral("CREATE TABLE odbc_enormes (id INTEGER, texto LONGTEXT)"));
    const auto texto = [](int n) {
        // These rows exceed any cell the cursor grows to, among medium rows every tenth; both
        // kinds have to read back exactly and in order.
        if (n % 50 == 7) return QStringLiteral("Ú%1|").arg(n).repeated(30000);  // over 100 KB
        if (n % 10 == 3) return QStringLiteral("ñ%1;").arg(n).repeated(300);
        return QStringLiteral("corto %1").arg(n);
    };
    for (int n = 0; n < kFilas; ++n) Sql(QStringLiteral("INSERT INTO odbc_enormes VALUES (?,?)"), {n, texto(n)});
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT id, texto FROM odbc_enormes ORDER BY id"), {}, perfil);
    for (int n = 0; n < kFilas; ++n) {
        ASSERT_TRUE(cursor.Siguiente());
        ASSERT_EQ(cursor.Valor(0).toInt(), n);
        ASSERT_EQ(cursor.Valor(1).toString(), texto(n)) << "row " << n;
    }
    EXPECT_FALSE(cursor.Siguiente());
}

// --- The session's lock wait, set only where a statement may wait -------------------------

class EsperaMariaDb : public ::testing::Test, protected ConexionOdbcPrueba {
protected:
    void SetUp() override { Abrir(MotorOdbc::MariaDb); }
    void TearDown() override {
        // Only one test opens the second session. Rolling it back releases its row lock before
        // Cerrar runs, and the named connection is removed so it does not outlive the test.
        if (QSqlDatabase::contains(kOtra)) {
            QSqlDatabase::database(kOtra, false).rollback();
            QSqlDatabase::database(kOtra, false).close();
            QSqlDatabase::removeDatabase(kOtra);
        }
        Cerrar();
    }

    int EsperaDeLaSesion() {
        // Reads the value the server holds for this session, not the one the program asked for.
        return Escalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt();
    }

    const QString kOtra = QStringLiteral("otra_sesion_mariadb");
};

TEST_F(EsperaMariaDb, SePoneConLaPrimeraSentenciaQuePuedeEsperarNoAntes) {
    const int inicial = EsperaDeLaSesion();
    // The starting value must differ from 7, or the change could not be seen.
    ASSERT_NE(inicial, 7);
    // Only records the time; nothing reaches the server yet.
    conexion->TiempoComando(7);
    // Plain reads wait for no row lock: they leave it as it was.
    conexion->AbrirCursor(QStringLiteral("SELECT 1 AS FOR_UPDATE"))->Siguiente();
    EXPECT_EQ(EsperaDeLaSesion(), inicial);
    // Any executed statement applies the recorded time.
    conexion->Ejecutar(QStringLiteral("SET @prueba = 1"));
    EXPECT_EQ(EsperaDeLaSesion(), 7);
    conexion->TiempoComando(8);
    // A new time is applied when a transaction starts.
    conexion->Motor().IniciarTransaccion();
    EXPECT_EQ(EsperaDeLaSesion(), 8);
    conexion->Motor().DeshacerTransaccion();
}

TEST_F(EsperaMariaDb, UnaLecturaQueBloqueaEsperaComoMuchoElTiempoDeComando) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_bloqueada"));
    Sql(QStringLiteral("CREATE TABLE odbc_bloqueada (id INTEGER PRIMARY KEY)"));
    Sql(QStringLiteral("INSERT INTO odbc_bloqueada VALUES (1)"));
    conexion->TiempoComando(1);
    // A second session through Qt's own ODBC driver, with the DSN and credentials from the
    // environment.
    QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kOtra);
    otra.setDatabaseName(qEnvironmentVariable("UTL_TEST_MARIA_DSN"));
    otra.setUserName(qEnvironmentVariable("UTL_TEST_MARIA_USER"));
    otra.setPassword(qEnvironmentVariable("UTL_TEST_MARIA_PASSWORD"));
    ASSERT_TRUE(otra.open());
    // Inside a transaction the FOR UPDATE lock is held until TearDown rolls it back.
    ASSERT_TRUE(otra.transaction());
    QSqlQuery bloqueo(otra);
    ASSERT_TRUE(bloqueo.exec(QStringLiteral("SELECT id FROM odbc_bloqueada WHERE id = 1 FOR UPDATE")));
    while (bloqueo.next()) {
    }
    QElapsedTimer reloj;
    reloj.start();
    // Lower-case "for update" still counts as a read that may wait, so the one-second time applies
    // and the read fails instead of waiting.
    EXPECT_THROW(conexion->AbrirCursor(QStringLiteral("SELECT id FROM odbc_bloqueada WHERE id = 1 for update")),
                 ErrorSistema);
    // Bounded by the program's second, far from the server's 50.
    EXPECT_LT(reloj.elapsed(), 20'000);
}

// --- Insertion in column-wise arrays -------------------------------------------------------------

class InsercionOdbcPrueba : public PruebaOdbc {
protected:
    void CrearTabla(const QString& tabla, const QString& columnas) {
        // Dropped first, so each engine starts from an empty table.
        Sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabla));
        Sql(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla, columnas));
    }
};

TEST_P(InsercionOdbcPrueba, MilesDeFilasEnVariosArraysLleganTodasIguales) {
    // Tipo maps the type name to the engine under test.
    CrearTabla(QStringLiteral("odbc_destino"),
               QStringLiteral("id INTEGER, texto VARCHAR(40), importe DECIMAL(18,4), grande BIGINT, fecha DATE, "
                              "binario %1")
                   .arg(Tipo(QStringLiteral("BLOB"))));
    // A throwaway insertion only to ask how many six-column rows an array holds; twice that plus
    // 345 gives at least three arrays, the last one partial.
    const int cantidad = 2 * InsercionOdbc(*conexion, QStringLiteral("odbc_destino"), perfil).FilasPorLote(6) + 345;
    QList<QVariantList> filas;
    for (int i = 1; i <= cantidad; ++i) {
        // Text is null every 11th row, bytes empty every 13th; otherwise 2 to 10 bytes, e.g. i = 7
        // gives 7 % 5 + 1 = 3 copies, 6 bytes.
        filas << QVariantList{
            i,
            i % 11 == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("ÑANDÚ %1 日本").arg(i)),
            QStringLiteral("%1.5678").arg(12345678900000LL + i),
            QVariant::fromValue<qlonglong>(9007199254740993LL + i),
            QDate(2024, 1, 1).addDays(i),
            i % 13 == 0 ? QVariant(QByteArray("", 0)) : QVariant(QByteArray("\x00\x01", 2).repeated(i % 5 + 1)),
        };
    }
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    const QStringList columnas{QStringLiteral("id"),     QStringLiteral("texto"), QStringLiteral("importe"),
                               QStringLiteral("grande"), QStringLiteral("fecha"), QStringLiteral("binario")};
    insercion.Insertar(columnas, filas);

    CursorOdbc cursor(*conexion, QStringLiteral("SELECT %1 FROM odbc_destino ORDER BY id").arg(columnas.join(u',')),
                      {}, perfil);
    int leidas = 0;
    int diferencias = 0;
    // Stops after ten differences to bound the output; leidas then falls short of cantidad, so the
    // final check fails as well.
    while (cursor.Siguiente() && diferencias < 10) {
        const QVariantList& fila = filas[leidas++];
        const auto comparar = [&](int c, const QVariant& leido, const QVariant& esperado) {
            if (leido.isNull() == esperado.isNull() && leido == esperado) return;
            ++diferencias;
            ADD_FAILURE() << "row " << leidas << ", " << columnas[c].toStdString() << ": " << Describir(leido)
                          << " instead of " << Describir(esperado);
        };
        // Compared as int, whatever integer type the engine reports.
        comparar(0, cursor.Valor(0).toInt(), fila[0]);
        comparar(1, cursor.Valor(1), fila[1]);
        // Decimals read as text, so both sides are compared as text.
        comparar(2, cursor.Valor(2).toString(), fila[2].toString());
        comparar(3, cursor.Valor(3), fila[3]);
        comparar(4, cursor.Valor(4).toString(), fila[4].toString());  // a date reads as its ISO text either way
        comparar(5, cursor.Valor(5), fila[5]);
    }
    EXPECT_EQ(leidas, cantidad);
}

// The error comes from Insertar, when a column is named, not from the constructor.
TEST_P(InsercionOdbcPrueba, UnaColumnaQueLaTablaNoTieneEsElError3265) {
    CrearTabla(QStringLiteral("odbc_destino"), QStringLiteral("id INTEGER"));
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    try {
        insercion.Insertar({QStringLiteral("otra")}, {{1}});
        FAIL() << "no error";
    } catch (const ErrorSistema& error) {
        EXPECT_EQ(error.Numero(), NumeroError::ElementoNoEncontrado);
    }
}

TEST_P(InsercionOdbcPrueba, UnaTablaQueNoExisteSeRechazaAlAbrir) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_ausente"));
    // The constructor rejects a table that does not exist, before any row is offered.
    EXPECT_THROW(InsercionOdbc(*conexion, QStringLiteral("odbc_ausente"), perfil), ErrorSistema);
}

TEST_P(InsercionOdbcPrueba, LlamadasSucesivasConOtrasColumnasYArraysMasCortos) {
    CrearTabla(QStringLiteral("odbc_destino"), QStringLiteral("id INTEGER, texto VARCHAR(40)"));
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    const QStringList dos{QStringLiteral("id"), QStringLiteral("texto")};
    const QStringList una{QStringLiteral("id")};
    const auto filas = [](int desde, int cantidad, bool conTexto) {
        QList<QVariantList> lote;
        for (int i = desde; i < desde + cantidad; ++i)
            lote << (conTexto ? QVariantList{i, QStringLiteral("Ñ%1").arg(i)} : QVariantList{i});
        return lote;
    };
    // The same statement again with a full array, a shorter one and a
    // single row; another statement in between, and the first one again.
    const int n = insercion.FilasPorLote(2);
    insercion.Insertar(dos, filas(1, n, true));
    insercion.Insertar(dos, filas(n + 1, 7, true));
    insercion.Insertar(una, filas(n + 8, 3, false));
    insercion.Insertar(dos, filas(n + 11, 1, true));
    insercion.Insertar(dos, filas(n + 12, n + 2, true));

    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), 2 * n + 13);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(DISTINCT id) FROM odbc_destino")).toInt(), 2 * n + 13);
    // Only the three one-column rows, ids n + 8 to n + 10, lack a text.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino WHERE texto IS NULL")).toInt(), 3);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT MIN(id) FROM odbc_destino WHERE texto IS NULL")).toInt(), n + 8);
    // The last row of the second call, the single row and the last row of the final call.
    for (const int id : {n + 7, n + 11, 2 * n + 13})
        EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM odbc_destino WHERE id = %1").arg(id)),
                  QVariant(QStringLiteral("Ñ%1").arg(id)));
}

// Runs each test of the fixture on every ODBC engine.
INSTANTIAR_EN_MOTORES_ODBC(InsercionOdbcPrueba);

// MariaDB: a refused array stores none of its rows, without any savepoint,
// and the caller can then store its rows one at a time: only the failing one
// stays out. (psqlODBC answers a refused array by rolling back the whole
// transaction; PostgreSQL's engine inserts its own way.)
class ArrayRechazadoMariaDb : public ::testing::Test, protected ConexionOdbcPrueba {
protected:
    void SetUp() override { Abrir(MotorOdbc::MariaDb); }
    void TearDown() override { Cerrar(); }
};

TEST_F(ArrayRechazadoMariaDb, NoGuardaNadaYSusFilasEntranUnaAUna) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_destino"));
    Sql(QStringLiteral("CREATE TABLE odbc_destino (id INTEGER PRIMARY KEY, texto VARCHAR(40))"));
    // Row 500 is already there. The test relies on an array of two columns holding more than 500
    // rows, so ids 500 and 501 both fall in the batch.
    Sql(QStringLiteral("INSERT INTO odbc_destino VALUES (500, 'ya estaba')"));
    QList<QVariantList> filas;
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    for (int i = 1; i <= insercion.FilasPorLote(2); ++i) filas << QVariantList{i, QStringLiteral("NÚMERO %1").arg(i)};
    const QStringList columnas{QStringLiteral("id"), QStringLiteral("texto")};

    conexion->IniciarTransaccion();
    // As the copy stores a batch, and then each of its rows: under a
    // savepoint only where the engine needs one.
    const auto guardado = [&](const QList<QVariantList>& lote) {
        try {
            // The third argument is true only for the whole batch, not for the single rows retried
            // after it.
            ConPuntoGuardado(*conexion, [&] { insercion.Insertar(columnas, lote); }, lote.size() > 1);
            return true;
        } catch (const ErrorSistema& error) {
            EXPECT_EQ(error.Numero(), NumeroError::BaseDatos);
            // The refusal names the duplicate key.
            EXPECT_TRUE(error.Descripcion().contains(QStringLiteral("500"))) << error.Descripcion().toStdString();
            return false;
        }
    };
    EXPECT_FALSE(guardado(filas));
    // Only the pre-existing row: the refused array stored none of its rows.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), 1);

    int rechazadas = 0;
    for (const QVariantList& fila : filas)
        if (!guardado({fila})) ++rechazadas;
    conexion->ConfirmarTransaccion();
    EXPECT_EQ(rechazadas, 1);
    // The existing row plus every batch row but 500 gives exactly one array's worth.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), insercion.FilasPorLote(2));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM odbc_destino WHERE id = 500")), QVariant(QStringLiteral("ya estaba")));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM odbc_destino WHERE id = 501")),
              QVariant(QStringLiteral("NÚMERO 501")));
}

// The statement prepared once and run again: a refused row in its second
// array leaves out that array alone, the first stays, and the rows of the
// refused one then go in one at a time through the same insertion. No
// savepoint is set for the arrays: the insertion stores all or none.
TEST_F(ArrayRechazadoMariaDb, UnaFilaRechazadaEnElSegundoArrayDejaFueraSoloEse) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_destino"));
    Sql(QStringLiteral("CREATE TABLE odbc_destino (id INTEGER PRIMARY KEY, texto VARCHAR(40))"));
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    // The test depends on the insertion storing an array all or nothing.
    ASSERT_TRUE(insercion.TodoONada());
    const int n = insercion.FilasPorLote(2);
    // E.g. n = 100 gives 150, inside the second array's ids 101 to 200.
    const QString yaEstaba = QString::number(n + n / 2);  // in the second array
    Sql(QStringLiteral("INSERT INTO odbc_destino VALUES (%1, 'ya estaba')").arg(yaEstaba));
    const QStringList columnas{QStringLiteral("id"), QStringLiteral("texto")};
    const auto filas = [](int desde, int cantidad) {
        QList<QVariantList> lote;
        for (int i = desde; i < desde + cantidad; ++i) lote << QVariantList{i, QStringLiteral("NÚMERO %1").arg(i)};
        return lote;
    };

    conexion->IniciarTransaccion();
    insercion.Insertar(columnas, filas(1, n));
    EXPECT_THROW(insercion.Insertar(columnas, filas(n + 1, n)), ErrorSistema);
    // The first array's n rows plus the pre-existing one.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), n + 1);
    int rechazadas = 0;
    for (const QVariantList& fila : filas(n + 1, n)) {
        try {
            insercion.Insertar(columnas, {fila});
        } catch (const ErrorSistema& error) {
            ++rechazadas;
            EXPECT_TRUE(error.Descripcion().contains(yaEstaba)) << error.Descripcion().toStdString();
        }
    }
    // A shorter last array through the same statement.
    insercion.Insertar(columnas, filas(2 * n + 1, 3));
    conexion->ConfirmarTransaccion();
    EXPECT_EQ(rechazadas, 1);
    // n + (n − 1) + 3 inserted, plus the pre-existing row: 2n + 3.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), 2 * n + 3);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM odbc_destino WHERE id = %1").arg(yaEstaba)), QVariant(QStringLiteral("ya estaba")));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM odbc_destino WHERE id = %1").arg(2 * n + 3)),
              QVariant(QStringLiteral("NÚMERO %1").arg(2 * n + 3)));
}

// One call with more rows than one array holds: a refused row in a later
// array undoes the earlier arrays of the same call too, and the
// transaction goes on.
TEST_F(ArrayRechazadoMariaDb, UnaLlamadaDeVariosArraysNoGuardaNadaSiFallaElUltimo) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_destino"));
    Sql(QStringLiteral("CREATE TABLE odbc_destino (id INTEGER PRIMARY KEY, texto VARCHAR(40))"));
    InsercionOdbc insercion(*conexion, QStringLiteral("odbc_destino"), perfil);
    const int n = insercion.FilasPorLote(2);
    // An id in the third array of the call, whose ids run from 2n + 1 to 2n + 10.
    Sql(QStringLiteral("INSERT INTO odbc_destino VALUES (%1, 'ya estaba')").arg(2 * n + 5));
    const QStringList columnas{QStringLiteral("id"), QStringLiteral("texto")};
    QList<QVariantList> filas;
    for (int i = 1; i <= 2 * n + 10; ++i) filas << QVariantList{i, QStringLiteral("Ú%1").arg(i)};

    conexion->IniciarTransaccion();
    EXPECT_THROW(insercion.Insertar(columnas, filas), ErrorSistema);
    // The first two arrays, already sent, are undone with the third.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), 1);
    // Index 2n + 4 holds id 2n + 5, the one that collides.
    filas.remove(2 * n + 4);
    insercion.Insertar(columnas, filas);
    conexion->ConfirmarTransaccion();
    // 2n + 9 rows inserted plus the pre-existing one.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM odbc_destino")).toInt(), 2 * n + 10);
}

// Nulls, empty values and long values of long columns, one after the
// other in one result: each row reads as stored.
TEST_F(ArrayRechazadoMariaDb, NulosVaciosYLargosSeguidosSeLeenComoEstan) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS odbc_origen"));
    Sql(QStringLiteral("CREATE TABLE odbc_origen (id INTEGER, texto LONGTEXT, binario LONGBLOB)"));
    // Five characters, backslash and double quote among them, repeated: 500 characters.
    const QString largo = QStringLiteral("Ñ中\\\",").repeated(100);
    // Nulls, empty values and long values alternate, so each row follows one of another kind.
    const QList<QVariantList> filas{
        {0, QStringLiteral("a"), QByteArray("\x00", 1)},
        {1, largo, QByteArray(1024, 'z')},
        {2, QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QByteArray))},
        {3, QString(QLatin1String("")), QByteArray("", 0)},
        {4, QStringLiteral("b"), QVariant(QMetaType(QMetaType::QByteArray))},
        {5, largo, QByteArray(2048, 'y')},
        {6, QVariant(QMetaType(QMetaType::QString)), QByteArray("c", 1)},
    };
    for (const QVariantList& fila : filas) Sql(QStringLiteral("INSERT INTO odbc_origen VALUES (?,?,?)"), fila);
    CursorOdbc cursor(*conexion, QStringLiteral("SELECT id, texto, binario FROM odbc_origen ORDER BY id"), {}, perfil);
    for (const QVariantList& fila : filas) {
        ASSERT_TRUE(cursor.Siguiente());
        SCOPED_TRACE(fila[0].toInt());
        EXPECT_EQ(cursor.Valor(0).toInt(), fila[0].toInt());
        // Checked apart, since toString and toByteArray cannot tell a null from an empty value.
        EXPECT_EQ(cursor.Valor(1).isNull(), fila[1].isNull());
        EXPECT_EQ(cursor.Valor(1).toString(), fila[1].toString());
        EXPECT_EQ(cursor.Valor(2).isNull(), fila[2].isNull());
        EXPECT_EQ(cursor.Valor(2).toByteArray(), fila[2].toByteArray());
    }
    EXPECT_FALSE(cursor.Siguiente());
}

