#pragma once

#include "copy/escritura_interface.h"
#include "copy/filas_origen.h"
#include "transfer/columnas_destino.h"

#include <array>
#include <memory>

class LectorAdelantado;

// The rows of an interface file as the source of the interface writer. The
// file is read (ahead, on a second thread) as the rows are written, never
// held whole: each table's rows are the file's next rows of that table. Its
// columns are the file's, each with the type of the target table's column
// of that name, followed by the target's columns that the file lacks, as
// Nulls; the row rules then treat them as they treat a copied row. A value
// the target column cannot hold raises an ErrorSistema naming the table,
// the column and the line. The end marker is read and checked before the
// commit (Terminar), so a file cut short stores nothing.
class FuenteArchivo : public FuenteInterface {
public:
    // `fechasComoTexto`: the target keeps a date as its ISO 8601 text
    // (SQLite), so a date the file writes so travels as that text.
    FuenteArchivo(LectorAdelantado& lector, const std::array<ColumnasDestino, 5>& destino, bool fechasComoTexto);
    ~FuenteArchivo() override;

    void Abrir(PasosCopia& pasos) override;
    FilasOrigen* Filas(std::size_t indice) override;
    void Terminar() override;

private:
    class FilasTabla;

    LectorAdelantado& lector_;
    const std::array<ColumnasDestino, 5>& destino_;
    bool leida_ = false;  // the reader stands on a row not yet taken (or at the end)
    std::unique_ptr<FilasTabla> actual_;
};
