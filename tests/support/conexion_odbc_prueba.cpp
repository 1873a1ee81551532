/*
 * Opens a Qt ODBC connection of its own to PostgreSQL or MariaDB and checks that it reached the
 * expected engine. It keeps a Conexion over that connection, plus the CursorOdbc profile for it.
 * Sql and Escalar run through CursorOdbc with that profile and turn ErrorSistema into non-fatal
 * failures. Abrir must have succeeded before either is called. Cerrar drops the Conexion before
 * the Qt connection is removed.
 */
#include "support/conexion_odbc_prueba.h"

#include "support/base_prueba.h"

#include "framework/motores.h"
#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Every test uses this one connection name, so each Abrir needs the previous test's Cerrar.
const QString kConexion = QStringLiteral("prueba_odbc");

Motor MotorDe(MotorOdbc motor) {
    return motor == MotorOdbc::MariaDb ? Motor::MariaDb : Motor::Postgres;
}

}  // namespace

std::string NombreMotorOdbc(const ::testing::TestParamInfo<MotorOdbc>& info) {
    return info.param == MotorOdbc::MariaDb ? "MariaDb" : "Postgres";
}

void ConexionOdbcPrueba::Abrir(MotorOdbc motor) {
    // Set before any early return, so EsMariaDb answers correctly even in a skipped test.
    motor_ = motor;
    const ServidorDePrueba& servidor = Servidor(MotorDe(motor));
    const std::optional<QString> dsn = OrigenDeDatos(MotorDe(motor));
    if (!dsn) return;
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConexion);
    base.setDatabaseName(*dsn);
    base.setUserName(qEnvironmentVariable(servidor.variableUsuario));
    base.setPassword(qEnvironmentVariable(servidor.variableClave));
    ASSERT_TRUE(base.open()) << base.lastError().text().toStdString();
    conexion.emplace(kConexion);
    // The product name must contain "PostgreSQL" exactly when the engine is not MariaDB.
    ASSERT_EQ(NombreProducto(conexion->Base()).contains(QLatin1String("PostgreSQL")), !EsMariaDb());
    perfil = CursorOdbc::PerfilDe(*conexion);
}

void ConexionOdbcPrueba::Cerrar() {
    // The Conexion goes first; then the Qt connection is fetched without reopening, closed and
    // removed.
    conexion.reset();
    QSqlDatabase::database(kConexion, false).close();
    QSqlDatabase::removeDatabase(kConexion);
}

QString ConexionOdbcPrueba::Tipo(const QString& tipo) const {
    if (EsMariaDb()) return tipo;
    // Tipo("LONGBLOB") gives BYTEA on PostgreSQL, while MariaDB keeps every name as written.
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
        // Only the first column of the first row is returned. No row fails the test with "no row"
        // and returns an invalid QVariant.
        if (cursor.Siguiente()) return cursor.Valor(0);
        ADD_FAILURE() << sql.toStdString() << ": no row";
    } catch (const ErrorSistema& error) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.Descripcion().toStdString();
    }
    return {};
}
