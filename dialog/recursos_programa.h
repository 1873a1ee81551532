#pragma once

// Makes the program's own resources (its icons) reachable under ":/". The
// resources are linked into a static library, whose registration nothing
// else would pull in. Safe to call any number of times.
void CargarRecursosPrograma();
