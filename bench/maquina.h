#pragma once

#include <QString>

// One line about the machine the numbers come from: logical cores, load
// average (where the system reports it), system, Qt.
QString LineaMaquina();
