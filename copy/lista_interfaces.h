#pragma once

#include <QString>
#include <functional>

// Reads the interface list: the field "Nombre" of every row of the header
// table, in the order the database returns them, each never Null and
// without the blanks at its ends. Each name goes to `recibir` as it is read,
// so no caller has to hold the whole list. An error passes on to the caller
// after the names read before it.
void LeerNombresInterfaces(const std::function<void(const QString&)>& recibir);
