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

QString UsuarioBench(MotorBench motor) {
    return motor == MotorBench::Postgres ? qEnvironmentVariable("UTL_TEST_PG_USER") : QString();
}

QString ClaveBench(MotorBench motor) {
    return motor == MotorBench::Postgres ? qEnvironmentVariable("UTL_TEST_PG_PASSWORD") : QString();
}

void ConectarBench(MotorBench motor, const QString& destino) {
    ClsDatos& datos = ObjDatos();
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
