#pragma once

#include <QString>

// The program options, read from the configuration table TA_CONFIGURACION
// once per run by Cargar_Opciones and kept until the program ends. Before
// that they hold false or the empty string.
extern bool OpcMostrarStock;              // "MostrarStockenConsultas" is SI
extern QString OpcTituloClientes;         // "TituloClientes", without the spaces at its ends
extern QString OpcTituloProveedores;      // "TituloProveedores", without the spaces at its ends
extern QString ArchivoTareas;             // the application folder + "QLDOCTareas.qlx"
extern bool OpcExigeClaveLikeArticulos;   // "EXIGECLAVECONSULTALIKEARTICULOS" is SI
extern bool OpcUsaConsultaLike;           // "UsaConsultaLike" is SI
extern QString OpcCantidadDecimales;      // "CantidadDecimales", exactly as stored
extern bool OpcUsaMultilesMonedas;        // "UsaMultilesMonedas" is SI
extern bool OpcModuloOrdenDeTrabajo;      // "ModuloOrdenDeTrabajo" is anything but NO

// The value stored under `clave` (its spaces at the ends removed) in the
// configuration table: the stored text (a Null value as the empty text), " "
// (one blank) when no row has that key, or the empty string when a database
// error occurred and the operator chose to abandon.
//
// Each step (building the query, opening it, testing for rows, reading the
// value, closing) runs under the operator's retry/ignore/abort with the
// context "Cfg": retry runs the step again, ignore goes on with the next one
// (after a failed test for rows, with reading the value). No error leaves
// this function.
QString Leer_Configuracion(const QString& clave);

// Reads the eight option keys in their fixed order and sets the option
// variables, and ArchivoTareas from `carpetaAplicacion` (which ends in a
// path separator). Errors other than the lookups' own pass to the caller,
// leaving the variables set so far as they are.
void Cargar_Opciones(const QString& carpetaAplicacion);
