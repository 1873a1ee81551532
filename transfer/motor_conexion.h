#pragma once

#include <QString>

class Conexion;

// The engine behind the connection, as the interface file records it:
// "SQLite", "PostgreSQL", or the Qt driver's name for any other.
QString NombreMotor(const Conexion& conexion);
