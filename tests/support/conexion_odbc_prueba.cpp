#include "support/conexion_odbc_prueba.h"

#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

const QString kConexion = QStringLiteral("prueba_odbc");

struct Variables {
    const char* dsn;
    const char* usuario;
    const char* clave;
    const char* exigir;
};

Variables VariablesDe(MotorOdbc motor) {
    if (motor == MotorOdbc::MariaDb)
        return {"UTL_TEST_MARIADB_DSN", "UTL_TEST_MARIADB_USER", "UTL_TEST_MARIADB_PASSWORD", "UTL_REQUIRE_MARIADB"};
    return {"UTL_TEST_PG_DSN", "UTL_TEST_PG_USER", "UTL_TEST_PG_PASSWORD", "UTL_REQUIRE_PG"};
}

}  // namespace

std::string NombreMotorOdbc(const ::testing::TestParamInfo<MotorOdbc>& info) {
    return info.param == MotorOdbc::MariaDb ? "MariaDb" : "Postgres";
}

void ConexionOdbcPrueba::Abrir(MotorOdbc motor) {
    motor_ = motor;
    const Variables variables = VariablesDe(motor);
    const QString dsn = qEnvironmentVariable(variables.dsn);
    if (dsn.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty(variables.exigir))
            FAIL() << variables.dsn << " is not set, and " << variables.exigir << " demands the engine";
        GTEST_SKIP() << variables.dsn << " is not set: no data source for the engine";
    }
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConexion);
    base.setDatabaseName(dsn);
    base.setUserName(qEnvironmentVariable(variables.usuario));
    base.setPassword(qEnvironmentVariable(variables.clave));
    ASSERT_TRUE(base.open()) << base.lastError().text().toStdString();
    conexion.emplace(kConexion);
    ASSERT_EQ(conexion->EsPostgreSql(), !EsMariaDb());
    perfil = CursorOdbc::PerfilDe(*conexion);
}

void ConexionOdbcPrueba::Cerrar() {
    conexion.reset();
    QSqlDatabase::database(kConexion, false).close();
    QSqlDatabase::removeDatabase(kConexion);
}

QString ConexionOdbcPrueba::Tipo(const QString& tipo) const {
    if (EsMariaDb()) return tipo;
    if (tipo == QLatin1String("BLOB") || tipo == QLatin1String("LONGBLOB")) return QStringLiteral("BYTEA");
    if (tipo == QLatin1String("DATETIME")) return QStringLiteral("TIMESTAMP");
    return tipo;
}

void ConexionOdbcPrueba::Sql(const QString& sql, const QVariantList& parametros) {
    try {
        CursorOdbc(*conexion, sql, parametros, perfil);
    } catch (const ErrorSistema& error) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.Descripcion().toStdString();
    }
}

QVariant ConexionOdbcPrueba::Escalar(const QString& sql, const QVariantList& parametros) {
    try {
        CursorOdbc cursor(*conexion, sql, parametros, perfil);
        if (cursor.Siguiente()) return cursor.Valor(0);
        ADD_FAILURE() << sql.toStdString() << ": no row";
    } catch (const ErrorSistema& error) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.Descripcion().toStdString();
    }
    return {};
}
