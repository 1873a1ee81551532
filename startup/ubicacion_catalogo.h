#pragma once

#include <QString>

// Where the lookup catalogue "consultas.qlx" is read from and, when missing,
// written to, given the application folder (ending in a path separator):
//
//   1. the catalogue beside the program, when there is one;
//   2. else the one in the user's own data folder (ClsProceso::
//      CarpetaDatosUsuario), when there is one;
//   3. else beside the program, when the process can write in its folder: a
//      portable install behaves as it always has;
//   4. else in the user's data folder, which is created for it.
//
// So a catalogue is read from wherever it was written, and an ordinary user
// of a program installed in a read-only folder gets one of their own.
// Raises an ErrorSistema (AccesoArchivo) when the user's data folder is
// needed and cannot be created.
QString UbicarCatalogo(const QString& carpetaAplicacion);
