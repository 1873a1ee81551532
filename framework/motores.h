#pragma once

#include <QString>
#include <memory>

class EnlaceConexion;
class MotorDatos;
class QSqlDatabase;

// The engines the program knows. Each engine class gives:
//   static bool Reconoce(const QString& nombreMotor);  // the product's name
//   static QString OpcionesConexion();  // added to an ODBC connection string
//   explicit Motor(const EnlaceConexion&);
// and takes its place in the list of motores.cpp, before the generic ODBC
// engine, which takes every ODBC data source that none of them claims.

// The name of the database product the open Qt SQL connection `base`
// reaches: "SQLite" for the embedded engine, the ODBC driver's name of its
// server otherwise.
QString NombreProducto(const QSqlDatabase& base);

// The connection-string options that the engine of `base` adds; the
// connection is to be opened again with them when there are any.
QString OpcionesConexionMotor(const QSqlDatabase& base);

// The connection-string options of the engine that the ODBC driver named
// `driver` most likely serves, known before connecting (none when the name
// tells nothing); OpcionesConexionMotor has the last word once connected.
QString OpcionesConexionPrevistas(const QString& driver);

// The engine object of `conexion`, open.
std::unique_ptr<MotorDatos> CrearMotor(const EnlaceConexion& conexion);
