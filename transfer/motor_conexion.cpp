/*
 * Names the engine from the concrete MotorDatos class behind the connection, tested in this order,
 * and otherwise falls back to the Qt driver name of the connection's database.
 */
#include "transfer/motor_conexion.h"

#include "framework/conexion.h"
#include "framework/motor_mariadb.h"
#include "framework/motor_postgres.h"
#include "framework/motor_sqlite.h"

QString NombreMotor(const Conexion& conexion) {
    const MotorDatos* motor = &conexion.Motor();
    if (dynamic_cast<const MotorSqlite*>(motor) != nullptr) return QStringLiteral("SQLite");
    if (dynamic_cast<const MotorPostgres*>(motor) != nullptr) return QStringLiteral("PostgreSQL");
    if (dynamic_cast<const MotorMariaDb*>(motor) != nullptr) return QStringLiteral("MariaDB");
    return conexion.Base().driverName();
}
