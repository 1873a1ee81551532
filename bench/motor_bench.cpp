#include "bench/motor_bench.h"

#include "framework/obj_datos.h"

#include <stdexcept>

QString NombreMotor(MotorBench motor) {
    return motor == MotorBench::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

std::optional<MotorBench> MotorDeNombre(const QString& nombre) {
    if (nombre == QLatin1String("sqlite")) return MotorBench::Sqlite;
    if (nombre == QLatin1String("postgres")) return MotorBench::Postgres;
    return std::nullopt;
}

void ConectarBench(MotorBench motor, const QString& destino) {
    ClsDatos& datos = ObjDatos();
    datos.Desconectar();
    datos.BaseDatos(destino);
    datos.Servidor(QString());
    if (motor == MotorBench::Postgres) {
        datos.Usuario(qEnvironmentVariable("UTL_TEST_PG_USER"));
        datos.Clave(qEnvironmentVariable("UTL_TEST_PG_PASSWORD"));
    } else {
        datos.Usuario(QString());
        datos.Clave(QString());
    }
    datos.Conectar(false, 3);
    if (!datos.Conectado())
        throw std::runtime_error(QStringLiteral("cannot connect to %1 (%2): %3")
                                     .arg(destino, NombreMotor(motor), datos.MotivoDesconexion())
                                     .toStdString());
}
