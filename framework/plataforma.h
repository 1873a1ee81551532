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

// Keeps what the process holds in memory (the connection's password) out of
// files and other processes' reach: on POSIX systems a crash writes no core
// file (the core-size limit, soft and hard, becomes 0, so nothing later can
// raise it again); on Linux the process also stops being "dumpable", so other
// processes of the same user can neither attach a debugger to it nor read
// its /proc/<pid>/mem. Call it early, before the password is read. Does
// nothing on Windows.
void ProtegerSecretos();

// The system-wide configuration folder of the program called `programa`,
// which administrators write and every user reads: /etc/<programa> on Linux
// and other POSIX systems; elsewhere the shared (not per-user) configuration
// folder that Qt's standard paths give, e.g. C:/ProgramData/<programa>.
QString CarpetaConfiguracionSistema(const QString& programa);

}  // namespace plataforma
