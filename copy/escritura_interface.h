#pragma once

#include "copy/copia_estructura.h"

#include <QString>
#include <cstddef>

class FilasOrigen;
class PasosCopia;

// Where the rows that are written under a new name come from: the source
// interface's selections (the structure copy) or an interface file (the
// import).
class FuenteInterface {
public:
    virtual ~FuenteInterface() = default;
    // Opens the rows of the five tables, inside the transaction, each
    // opening one operation under `pasos`.
    virtual void Abrir(PasosCopia& pasos) = 0;
    // The rows of table `indice` (0 to 4, asked in that order); null when
    // they could not be opened and the operator went on without them.
    virtual FilasOrigen* Filas(std::size_t indice) = 0;
    // After the last table, before the commit: raises when the source turns
    // out not to be whole, so that nothing is stored.
    virtual void Terminar() {}
};

// Writes the rows of `fuente` as interface `nuevo` (trimmed, not blank):
// the existence check and what `siExiste` says for an existing name (the
// copy's SiExisteNombre), one transaction holding the
// name against a concurrent writer, the deletion of the replaced interface
// inside it, every row through the copy's row rules and batch writer behind
// the progress window, the commit and the success message. Every operation
// runs under `pasos` (retry, ignore, abort); an abort rolls everything back.
ResultadoCopia EscribirInterface(const QString& nuevo, FuenteInterface& fuente, SiExisteNombre siExiste, PasosCopia& pasos);
