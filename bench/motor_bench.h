#pragma once

#include <QString>
#include <optional>

// The database engines the benchmark measures.
enum class MotorBench { Sqlite, Postgres, MariaDb };

QString NombreMotor(MotorBench motor);
std::optional<MotorBench> MotorDeNombre(const QString& nombre);

// The environment variables of an engine's test server (scripts/pg-test-server.sh
// and scripts/mariadb-test-server.sh print them): its data source, user and
// password. Empty names for SQLite.
struct VariablesServidor {
    const char* dsn;
    const char* usuario;
    const char* clave;
};
VariablesServidor VariablesDe(MotorBench motor);

// The user and password of an engine's test server (empty for SQLite).
QString UsuarioBench(MotorBench motor);
QString ClaveBench(MotorBench motor);

// Connects the program's data object (ObjDatos) to `destino`: an SQLite file
// path, or an ODBC data source whose user and password come from
// UTL_TEST_PG_USER and UTL_TEST_PG_PASSWORD. Raises std::runtime_error with
// the driver's reason when the connection does not open.
void ConectarBench(MotorBench motor, const QString& destino);
