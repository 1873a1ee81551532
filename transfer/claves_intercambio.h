#pragma once

#include <QString>

// The member names of the interface file's lines.
namespace ClaveIntercambio {
// Header line.
inline const QString Formato = QStringLiteral("format");
inline const QString Version = QStringLiteral("version");
inline const QString Interface = QStringLiteral("interface");
inline const QString Motor = QStringLiteral("engine");
inline const QString Programa = QStringLiteral("program");
inline const QString Tablas = QStringLiteral("tables");
inline const QString Nombre = QStringLiteral("name");
inline const QString Columnas = QStringLiteral("columns");
inline const QString Tipo = QStringLiteral("type");
// Row line: the table's name and the values in the header's column order.
inline const QString Tabla = QStringLiteral("t");
inline const QString Valores = QStringLiteral("v");
// End marker: the rows per table.
inline const QString Fin = QStringLiteral("end");
}  // namespace ClaveIntercambio
