// The engine object of each connection: which one the connection gets, the
// stored names of tables found through the engine's catalog, and the
// embedded engine's statements, which never outlive a failure.

#include "framework/conexion.h"
#include "framework/cursor_sqlite.h"
#include "framework/error_sistema.h"
#include "framework/insercion_sqlite.h"
#include "framework/motor_mariadb.h"
#include "framework/motor_postgres.h"
#include "framework/motor_sqlite.h"
#include "framework/motores.h"
#include "framework/obj_datos.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

// --- Engine objects -----------------------------------------------------------------------

class MotoresDeConexion : public PruebaConBase {};

TEST_P(MotoresDeConexion, LaConexionTieneElMotorDeSuBase) {
    const MotorDatos& elegido = ObjDatos().ConexionAbierta().Motor();
    switch (motor()) {
    case Motor::Sqlite: EXPECT_NE(dynamic_cast<const MotorSqlite*>(&elegido), nullptr); break;
    case Motor::Postgres: EXPECT_NE(dynamic_cast<const MotorPostgres*>(&elegido), nullptr); break;
    case Motor::MariaDb: EXPECT_NE(dynamic_cast<const MotorMariaDb*>(&elegido), nullptr); break;
    }
}

// The names as the program spells them, each found as the database stores it.
TEST_P(MotoresDeConexion, ElNombreAlmacenadoDeUnaTablaSeEncuentraSinDistinguirMayusculas) {
    Sql(QStringLiteral("CREATE TABLE Tabla_Mixta (A INTEGER)"));
    for (const QString& pedido : {QStringLiteral("V_ta_interfaces"), QStringLiteral("v_ta_interfaces_asignacioncampos"),
                                  QStringLiteral("TABLA_MIXTA")}) {
        SCOPED_TRACE(pedido.toStdString());
        const QString almacenado = ObjDatos().NombreTabla(pedido);
        EXPECT_EQ(almacenado.compare(pedido, Qt::CaseInsensitive), 0) << almacenado.toStdString();
        // Where table names are case-sensitive, only the stored name works.
        ObjDatos().EjecutarSQL(QStringLiteral("DELETE FROM %1").arg(almacenado));
    }
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("V_ta_interfaces")),
              motor() == Motor::Postgres ? QStringLiteral("v_ta_interfaces") : QStringLiteral("V_TA_INTERFACES"));
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("tabla_mixta")),
              motor() == Motor::Postgres ? QStringLiteral("tabla_mixta") : QStringLiteral("Tabla_Mixta"));
    Borrar(QStringLiteral("Tabla_Mixta"));
}

// '_' in a catalog search stands for any character, and a server may list
// the tables of other catalogs (MariaDB's performance_schema) as well.
TEST_P(MotoresDeConexion, UnaTablaQueLaBaseNoTieneSeDejaComoSeEscribio) {
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("V_TA_INTERFACESX")), QStringLiteral("V_TA_INTERFACESX"));
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("VXTA_INTERFACES")), QStringLiteral("VXTA_INTERFACES"));
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("THREADS")), QStringLiteral("THREADS"));
    EXPECT_EQ(ObjDatos().NombreTabla(QStringLiteral("Accounts")), QStringLiteral("Accounts"));
}

// Savepoints, as the copy uses them: what follows one is undone alone.
TEST_P(MotoresDeConexion, UnPuntoGuardadoDeshaceSoloLoQueLoSigue) {
    Conexion& conexion = ObjDatos().ConexionAbierta();
    ASSERT_TRUE(conexion.AdmitePuntosGuardado());
    conexion.IniciarTransaccion();
    conexion.Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"),
                      {QStringLiteral("antes"), QStringLiteral("1")});
    conexion.Motor().PonerPuntoGuardado(QStringLiteral("prueba"));
    conexion.Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"),
                      {QStringLiteral("despues"), QStringLiteral("2")});
    conexion.Motor().VolverAPuntoGuardado(QStringLiteral("prueba"));
    conexion.Motor().LiberarPuntoGuardado(QStringLiteral("prueba"));
    conexion.ConfirmarTransaccion();
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION")), 1);
    EXPECT_EQ(Contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = 'antes'")), 1);
}

INSTANTIAR_EN_MOTORES(MotoresDeConexion);

// --- The embedded engine's statements -----------------------------------------------------

// A database of the embedded engine in memory, opened on its own interface.
class SentenciasSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &base), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(base, "CREATE TABLE t (a INTEGER, b TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        // A statement left unfinalized keeps the database from closing.
        EXPECT_EQ(sqlite3_close(base), SQLITE_OK);
    }

    // True while a prepared statement of this database is still alive.
    bool QuedanSentencias() const { return sqlite3_next_stmt(base, nullptr) != nullptr; }

    sqlite3* base = nullptr;
};

struct CasoCursor {
    const char* nombre;
    const char* sql;
    QVariantList parametros;
};

class CursorSqliteFallido : public SentenciasSqlite, public ::testing::WithParamInterface<CasoCursor> {};

TEST_P(CursorSqliteFallido, NoDejaSuSentenciaPreparada) {
    const CasoCursor& caso = GetParam();
    EXPECT_THROW(CursorSqlite(base, QString::fromUtf8(caso.sql), caso.parametros), ErrorSistema);
    EXPECT_FALSE(QuedanSentencias());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CursorSqliteFallido,
    ::testing::Values(
        // Prepared, then a value with no parameter to take it.
        CasoCursor{"MasValoresQueParametros", "SELECT a FROM t WHERE a = ?", {1, 2}},
        CasoCursor{"ValoresSinParametros", "SELECT a FROM t", {QStringLiteral("x")}},
        // Never prepared.
        CasoCursor{"SentenciaErronea", "SELEC a FROM t", {}},
        CasoCursor{"TablaInexistente", "SELECT * FROM no_existe WHERE a = ?", {1}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(SentenciasSqlite, UnCursorQueFallaAlLeerNoDejaSuSentencia) {
    ASSERT_EQ(sqlite3_exec(base, "INSERT INTO t VALUES (1, 'x')", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // abs() of the smallest integer overflows at the first step.
        CursorSqlite cursor(base, QStringLiteral("SELECT abs(?) FROM t"), {std::numeric_limits<qlonglong>::min()});
        EXPECT_THROW(cursor.Siguiente(), ErrorSistema);
    }
    EXPECT_FALSE(QuedanSentencias());
}

TEST_F(SentenciasSqlite, UnaInsercionQueFallaSigueSirviendoYNoDejaSentencias) {
    {
        InsercionSqlite insercion(base, QStringLiteral("t"));
        const QStringList columnas{QStringLiteral("a"), QStringLiteral("b")};
        // A row with one value more than the statement's parameters.
        EXPECT_THROW(insercion.Insertar(columnas, {{1, QStringLiteral("x"), 3}}), ErrorSistema);
        EXPECT_THROW(insercion.Insertar({QStringLiteral("a"), QStringLiteral("no_existe")}, {{1, 2}}), ErrorSistema);
        insercion.Insertar(columnas, {{2, QStringLiteral("y")}, {3, QStringLiteral("z")}});
    }
    EXPECT_FALSE(QuedanSentencias());
    sqlite3_stmt* cuenta = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(base, "SELECT COUNT(*), SUM(a) FROM t", -1, &cuenta, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(cuenta), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(cuenta, 0), 2);
    EXPECT_EQ(sqlite3_column_int(cuenta, 1), 5);
    sqlite3_finalize(cuenta);
}

}  // namespace
