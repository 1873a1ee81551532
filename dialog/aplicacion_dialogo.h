#pragma once

// Runs the program as the dialog: installs the windowed operator, creates
// the window in the global reference, loads it (which runs the start-up and
// may end the program), shows it and runs the event loop until the window
// is unloaded. Needs a QApplication; returns the event loop's exit code.
int EjecutarDialogo();
