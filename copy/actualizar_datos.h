#pragma once

class VistaCopia;

// Copies the interface selected in `ventana` under the name typed there:
// checks the names, asks before replacing an interface of that name, writes
// every row of the five interface tables again in one transaction behind
// the progress window, and resets the window after a successful copy.
void Actualizar_Datos(VistaCopia& ventana);
