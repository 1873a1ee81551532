#pragma once

struct OrdenConsola;

// --export NAME [--output FILE], on the open connection: writes the
// interface file to FILE, or to standard output when FILE is absent or "-".
// A file is written beside FILE under a temporary name and takes FILE's
// name only when it is whole, so a refused or failed export leaves no file
// (and an existing FILE as it was). Refuses (exit 1) a blank name and a name
// with no row in any table, as --copy refuses such a source. With FILE, the
// rows written per table go to standard output. Returns the exit code.
int ExportarDesdeConsola(const OrdenConsola& orden);
