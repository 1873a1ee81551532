#pragma once

#include <QString>
#include <QVariant>

// Program-wide state set during start-up and kept until the program ends.

// Section of the settings file under which the toolbar style is stored.
extern QString SeccionIni;
// Toolbar style read from the setting "FlatToolbars"; holds no value until
// the start-up has read it.
extern QVariant BarrasPlanas;
