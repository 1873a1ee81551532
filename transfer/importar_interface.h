#pragma once

#include "copy/copia_estructura.h"
#include "copy/escritura_interface.h"

#include <QString>
#include <array>

class LectorIntercambio;

// The name an import of the file that `lector` reads writes: `como`
// trimmed, or the name the file records (trimmed) when `como` is blank.
QString NombreImportado(const LectorIntercambio& lector, const QString& como);

// Writes the interface that `lector` reads (its header read, no row yet)
// as `nuevo` (trimmed, not blank) through the structure copy's writer: the
// replace policy, one transaction, the row rules, retry/ignore/abort, the
// progress window and the success message. The rows are read as they are
// written, never held whole.
//
// A file that cannot be read or is not a complete interface file, and a
// file column that a target table lacks, raise ArchivoNoValido; nothing is
// stored then (the file is read to its end marker before the commit).
ResultadoCopia ImportarInterface(LectorIntercambio& lector, const QString& nuevo, SiExisteNombre siExiste);

// The rows per table an import of the file would write (one header row at
// most), the whole file read and checked as the import checks it, the
// target's columns included. Writes nothing; raises ArchivoNoValido.
std::array<long long, 5> SimularImportacion(LectorIntercambio& lector);
