/*
 * Gives GoogleTest PrintTo overloads for QString, QStringList and QVariant, so assertions on these
 * values print readable text.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Readable failure messages for Qt values in assertions.
inline void PrintTo(const QString& texto, std::ostream* salida) {
    *salida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& lista, std::ostream* salida) {
    *salida << "{\n";
    for (const QString& texto : lista) *salida << "  \"" << texto.toStdString() << "\"\n";
    *salida << "}";
}

// A null variant prints as "<NULL>" followed by its type name. A variant with no type prints
// "(invalid)".
inline void PrintTo(const QVariant& valor, std::ostream* salida) {
    *salida << (valor.isNull() ? std::string("<NULL>") : valor.toString().toStdString()) << " ("
            << (valor.typeName() ? valor.typeName() : "invalid") << ")";
}
