#pragma once

#include <QString>

// What the structure copy needs of the window that starts it: the typed new
// name, the selected interface, and the reset after a successful copy.
class VistaCopia {
public:
    virtual ~VistaCopia() = default;
    // The text of the new-name box, as typed.
    virtual QString NuevoNombre() const = 0;
    // The text of the selected item of the interface list (empty when no
    // item is selected, even if the list has a current item).
    virtual QString InterfaceSeleccionada() const = 0;
    // Empties the new-name box and fills the interface list again.
    virtual void Inicializa() = 0;
};
