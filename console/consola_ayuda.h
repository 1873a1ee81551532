#pragma once

#include <QString>

// The text that --help writes: usage, every option, the connection entries,
// what goes to each stream, the exit codes and examples.
QString TextoAyuda();
