#pragma once

#include <QString>

// The text without the space characters at its beginning and end. Only the
// blank counts: tabs and other white space stay, as everywhere in the suite.
QString QuitarEspacios(const QString& texto);
