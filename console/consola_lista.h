#pragma once

// --list: writes the interface names to standard output, one a line, in the
// order the dialog's list shows them, each without the blanks at its ends.
// Needs the open connection. Returns the exit code: a failing query is shown
// with its statement and ends in the database-error code.
int ListarInterfaces();
