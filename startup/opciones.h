#pragma once

#include <QString>

// Reads the program options from the configuration table.
void Cargar_Opciones(const QString& carpetaAplicacion);
