// What the program asks of a data source's driver beyond its settings is
// known from the driver the data source names, before connecting: the
// program opens one connection, not one to find the server's engine and
// another with that engine's options.

#include "framework/conexion.h"
#include "framework/motor_odbc.h"
#include "framework/motores.h"
#include "framework/obj_datos.h"
#include "support/base_prueba.h"

#include <QSqlDatabase>

namespace {

class OpcionesDelMotor : public PruebaConBase {};

TEST_P(OpcionesDelMotor, TheDriverOfTheDataSourceForetellsTheEngineOptions) {
    const QSqlDatabase base = ObjDatos().ConexionAbierta().Base();
    const QString driver = DriverDeOrigenOdbc(ObjDatos().BaseDatos());
    if (EsSqlite()) {
        // A file, not a data source: no driver, no options.
        EXPECT_TRUE(driver.isEmpty()) << driver.toStdString();
        EXPECT_TRUE(OpcionesConexionMotor(base).isEmpty());
        return;
    }
    EXPECT_FALSE(driver.isEmpty());
    EXPECT_FALSE(OpcionesConexionMotor(base).isEmpty());
    EXPECT_EQ(OpcionesConexionPrevistas(driver), OpcionesConexionMotor(base)) << driver.toStdString();
}

TEST_P(OpcionesDelMotor, AnUnknownDataSourceOrDriverForetellsNothing) {
    EXPECT_TRUE(DriverDeOrigenOdbc(QStringLiteral("utl_no_existe_este_origen")).isEmpty());
    EXPECT_TRUE(OpcionesConexionPrevistas({}).isEmpty());
    EXPECT_TRUE(OpcionesConexionPrevistas(QStringLiteral("Some Other ODBC Driver")).isEmpty());
}

// The data source's name is matched as the driver manager matches it.
TEST_P(OpcionesDelMotor, TheDataSourceIsFoundWhateverTheCaseOfItsName) {
    const QString nombre = ObjDatos().BaseDatos();
    EXPECT_EQ(DriverDeOrigenOdbc(nombre.toUpper()), DriverDeOrigenOdbc(nombre));
    EXPECT_EQ(DriverDeOrigenOdbc(nombre).isEmpty(), EsSqlite());
}

INSTANTIAR_EN_MOTORES(OpcionesDelMotor);

}  // namespace
