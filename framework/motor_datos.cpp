/*
 * Each savepoint command goes through Ejecutar with no bound values, and `nombre` is appended to
 * the SQL as it stands.
 */
#include "framework/motor_datos.h"

void MotorDatos::PonerPuntoGuardado(const QString& nombre) {
    Ejecutar(QStringLiteral("SAVEPOINT ") + nombre, {});
}

void MotorDatos::VolverAPuntoGuardado(const QString& nombre) {
    Ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre, {});
}

void MotorDatos::LiberarPuntoGuardado(const QString& nombre) {
    Ejecutar(QStringLiteral("RELEASE SAVEPOINT ") + nombre, {});
}
