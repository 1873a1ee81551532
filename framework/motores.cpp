/*
 * Chooses the engine class for an open Qt SQL connection by asking each entry of a fixed list, in
 * order, whether it recognizes the product's name. The first entry that does supplies the
 * connection-string options and builds the engine object. The generic ODBC engine sits last and
 * accepts any name, so it also catches every ODBC source no other engine claims.
 */
#include "framework/motores.h"

#include "framework/enlace_conexion.h"
#include "framework/error_sistema.h"
#include "framework/motor_mariadb.h"
#include "framework/motor_odbc.h"
#include "framework/motor_postgres.h"
#include "framework/motor_sqlite.h"

#include <QSqlDatabase>
#include <array>

namespace {
// Plain function pointers to an engine's static members plus a factory, so the list can be built
// at compile time.
struct TipoMotor {
    bool (*reconoce)(const QString&);
    QString (*opciones)();
    std::unique_ptr<MotorDatos> (*crear)(const EnlaceConexion&);
};

template <class Motor>
constexpr TipoMotor Tipo() {
    return {&Motor::Reconoce, &Motor::OpcionesConexion,
            [](const EnlaceConexion& conexion) -> std::unique_ptr<MotorDatos> { return std::make_unique<Motor>(conexion); }};
}

// In the order they are asked; the generic ODBC engine last.
constexpr std::array Motores{Tipo<MotorSqlite>(), Tipo<MotorPostgres>(), Tipo<MotorMariaDb>(), Tipo<MotorOdbc>()};

const TipoMotor& TipoDe(const QSqlDatabase& base) {
    const QString nombre = NombreProducto(base);
    for (const TipoMotor& tipo : Motores)
        if (tipo.reconoce(nombre)) return tipo;
    // Reached only if no entry matches, which the generic engine's Reconoce, always true,
    // prevents.
    return Motores.back();
}
}  // namespace

QString NombreProducto(const QSqlDatabase& base) {
    if (base.driverName() == QLatin1String("QSQLITE")) return QStringLiteral("SQLite");
    return NombreMotorOdbc(base);
}

QString OpcionesConexionMotor(const QSqlDatabase& base) {
    return TipoDe(base).opciones();
}

// An empty name gets no options. Otherwise "PostgreSQL Unicode", say, matches MotorPostgres and
// gets its options.
QString OpcionesConexionPrevistas(const QString& driver) {
    if (driver.isEmpty()) return {};
    for (const TipoMotor& tipo : Motores)
        if (tipo.reconoce(driver)) return tipo.opciones();
    return {};
}

std::unique_ptr<MotorDatos> CrearMotor(const EnlaceConexion& conexion) {
    return TipoDe(conexion.Base()).crear(conexion);
}
