#pragma once

#include <functional>

struct OrdenConsola;

// Runs the program as a command line, without windows and without a display.
// A usage error is told on standard error, with a pointer to --help; --help
// writes the help and needs no database. Otherwise the start-up sequence runs
// as for the dialog (it opens the connection from the connection entries
// that Proceso() holds, and a connection that cannot be opened ends the
// program with the database-error code); `alIniciar` runs right after it,
// and then --list or --copy. Returns the exit code.
int EjecutarConsola(const OrdenConsola& orden, const std::function<void()>& alIniciar = {});
