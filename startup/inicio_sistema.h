#pragma once

#include <QString>

// The start-up sequence: finds the application folder, reads the toolbar
// style, opens the data connection from the command line when it is not
// open yet (ending the program when it cannot), hands the folder and the
// lookup catalogue to the framework, writes the catalogue when it is missing
// and loads the program options. The catalogue lives beside the program, or
// in the user's own data folder when the program's folder is read-only
// (UbicarCatalogo).
//
// Error 5 at any step is stepped over; any other error stops the sequence at
// that step, and the operator is told why.
void Inicio_Sistema();

// The number at the start of `texto`, as the platform reads it: blanks
// ignored, "." as the decimal point, 0 when the text does not begin with one.
double NumeroAlInicio(const QString& texto);
