/*
 * Maps each engine to its command-line name and to its test server's environment variables, and
 * connects the program's shared data object to a benchmark database using that server's user and
 * password.
 */
#include "bench/motor_bench.h"

#include "framework/obj_datos.h"

#include <stdexcept>

QString NombreMotor(MotorBench motor) {
    switch (motor) {
    case MotorBench::Sqlite:
        return QStringLiteral("sqlite");
    case MotorBench::Postgres:
        return QStringLiteral("postgres");
    case MotorBench::MariaDb:
        return QStringLiteral("mariadb");
    }
    // Reached only with a value outside the enum, which yields an empty name.
    return {};
}

VariablesServidor VariablesDe(MotorBench motor) {
    switch (motor) {
    case MotorBench::Postgres:
        return {"UTL_TEST_PG_DSN", "UTL_TEST_PG_USER", "UTL_TEST_PG_PASSWORD"};
    case MotorBench::MariaDb:
        return {"UTL_TEST_MARIA_DSN", "UTL_TEST_MARIA_USER", "UTL_TEST_MARIA_PASSWORD"};
    case MotorBench::Sqlite:
        break;
    }
    // SQLite has no server, so its variable names are empty strings.
    return {"", "", ""};
}

std::optional<MotorBench> MotorDeNombre(const QString& nombre) {
    if (nombre == QLatin1String("sqlite")) return MotorBench::Sqlite;
    if (nombre == QLatin1String("postgres")) return MotorBench::Postgres;
    if (nombre == QLatin1String("mariadb")) return MotorBench::MariaDb;
    return std::nullopt;
}

QString UsuarioBench(MotorBench motor) {
    return motor == MotorBench::Sqlite ? QString() : qEnvironmentVariable(VariablesDe(motor).usuario);
}

QString ClaveBench(MotorBench motor) {
    return motor == MotorBench::Sqlite ? QString() : qEnvironmentVariable(VariablesDe(motor).clave);
}

void ConectarBench(MotorBench motor, const QString& destino) {
    ClsDatos& datos = ObjDatos();
    // Disconnecting first lets this be called again while already connected, as MedirMotor does
    // for each size and for the cleanup.
    datos.Desconectar();
    datos.BaseDatos(destino);
    datos.Servidor(QString());
    datos.Usuario(UsuarioBench(motor));
    datos.Clave(ClaveBench(motor));
    datos.Conectar(false, 3);
    if (!datos.Conectado())
        throw std::runtime_error(QStringLiteral("cannot connect to %1 (%2): %3")
                                     .arg(destino, NombreMotor(motor), datos.MotivoDesconexion())
                                     .toStdString());
}
