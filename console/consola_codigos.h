#pragma once

// The exit codes of the command line, as its help documents them.
namespace SalidaConsola {
constexpr int Hecho = 0;      // done; a dry run that the real command would carry out too
constexpr int Rechazada = 1;  // refused input: nothing was changed
constexpr int Uso = 2;        // the arguments are not a valid command
constexpr int BaseDatos = 3;  // the database could not be opened, or a statement failed
}  // namespace SalidaConsola
