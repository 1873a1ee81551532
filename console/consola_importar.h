#pragma once

struct OrdenConsola;

// --import FILE [--as NEW] [--replace] [--dry-run], on the open connection:
// reads the interface file FILE ("-": standard input) and writes its
// interface as NEW, or under the name the file records. As --copy, it
// refuses a blank name and an existing interface without --replace (which
// replaces it inside the same transaction), writes every row in one
// transaction and the rows written per table on success, and with
// --dry-run says what would be deleted and written and changes nothing.
// A file that cannot be read or is not a complete interface file stores
// nothing and is refused (exit 1), like a file column the target lacks.
// Returns the exit code.
int ImportarDesdeConsola(const OrdenConsola& orden);
