#pragma once

struct OrdenConsola;

// --copy SOURCE --to NEW [--replace] [--dry-run], on the open connection.
//
// Refuses, changing nothing, a blank name and a source with no row in any of
// the five tables; the structure copy then refuses the same name (without
// regard to case or surrounding blanks) and a NEW that is an existing
// interface (a header row), which it replaces only with --replace. A name
// held only by child rows is no interface: those rows stay and the copy adds
// its own beside them.
//
// With --dry-run it makes the copy's refusals itself, then writes what would
// be deleted (the rows of NEW, per table, when it is replaced) and copied
// (the rows of SOURCE, per table; one header at most) and stops. Otherwise it
// runs the structure copy and writes the rows copied per table. Returns the
// exit code.
int CopiarDesdeConsola(const OrdenConsola& orden);
