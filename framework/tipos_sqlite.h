#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// The type that a column declared as `declarado` stands for, by the embedded
// engine's affinity rules, told apart further where the program needs it:
// dates, times and booleans, which the engine itself stores as text or numbers.
QMetaType TipoDeclaradoSqlite(const QString& declarado);
