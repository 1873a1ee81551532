#pragma once

struct OrdenConsola;

// --copy SOURCE --to NEW [--replace] [--dry-run], on the open connection.
//
// Refuses, changing nothing, a blank name, the same name (without regard to
// case or surrounding blanks), a source with no row in any of the five
// tables, and a NEW that is an existing interface (a header row) without
// --replace. A name held only by child rows is no interface: those rows stay
// and the copy adds its own beside them.
//
// With --dry-run it then writes what would be deleted (the rows of NEW, per
// table, when it is replaced) and copied (the rows of SOURCE, per table; one
// header at most) and stops. Otherwise it runs the structure copy, whose
// replace question the operator answers, and writes the rows copied per
// table. Returns the exit code.
int CopiarDesdeConsola(const OrdenConsola& orden);
