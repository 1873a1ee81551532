#pragma once

#include <QString>
#include <array>

class QIODevice;

// How an export ended, and what it wrote.
struct ResultadoExportacion {
    enum class Fin {
        Exportada,  // the file was written whole
        SinNombre,  // the name is blank: nothing written
        NoExiste,   // no table holds a row of the name: nothing written
    };
    Fin fin = Fin::SinNombre;
    QString nombre;                      // the name, trimmed
    std::array<long long, 5> filas{};    // rows written per table, in table order
};

// Writes interface `nombre` (trimmed here) to `salida` as an interface file:
// the rows the structure copy reads (the first header row, every child row
// whose trimmed key is the name), each value exactly as stored, no row rule
// applied. A name the copy would refuse as a source writes nothing. A
// database error raises an ErrorSistema, as does a write that fails.
ResultadoExportacion ExportarInterface(const QString& nombre, QIODevice& salida);
