#pragma once

// Writes the lookup catalogue to the path ObjConsultas().ArchivoConsultas()
// holds: the four standard lookup definitions in fixed-length records.
void Definir_Consultas();
