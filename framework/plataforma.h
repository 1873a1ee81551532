#pragma once

#include <QString>

// The few services that differ between Windows and POSIX systems.
namespace plataforma {

// True when standard error is a terminal.
bool ErrorEsTerminal();

// Flushes the standard streams and ends the process at once with `codigo`:
// no destructor, handler or further event of the program runs.
[[noreturn]] void TerminarProceso(int codigo);

// Overwrites, in the process's own argument memory, every occurrence of
// `secreto` with blanks, so that listings of the machine's processes no
// longer show it. Does nothing where the system keeps no such copy.
void OcultarEnLineaDeComandos(int argc, char** argv, const QString& secreto);

}  // namespace plataforma
