#include "transfer/motor_conexion.h"

#include "framework/conexion.h"

QString NombreMotor(const Conexion& conexion) {
    if (conexion.EsSqlite()) return QStringLiteral("SQLite");
    if (conexion.EsPostgreSql()) return QStringLiteral("PostgreSQL");
    return conexion.Base().driverName();
}
