#pragma once

#include "startup/catalogo_consulta.h"

// The record being written to the lookup catalogue; after Definir_Consultas
// it holds the last definition written.
extern QConsulta RegConsulta;

// Writes the lookup catalogue to the path ObjConsultas().ArchivoConsultas()
// holds: the four standard lookup definitions (articles, customers,
// suppliers, contacts), each as a record placed after the last complete
// record of the file, which is created when missing.
//
// Traps no errors: a file that cannot be opened, created or written raises
// an ErrorSistema (AccesoArchivo) that names the file and the reason; the
// records written before it stay in the file.
void Definir_Consultas();
