#pragma once

#include "copy/escritura_interface.h"
#include "copy/filas_origen.h"
#include "transfer/columnas_destino.h"

#include <array>
#include <memory>

class LecturaAnticipada;
class LectorIntercambio;

// The rows of an interface file as the source of the interface writer. The
// file is read as the rows are written (a few blocks ahead, in a thread of
// its own), never held whole: each table's rows are the file's next rows of
// that table. Its columns are the file's, each
// with the type of the target table's column of that name, followed by the
// target's columns that the file lacks, as Nulls; the row rules then treat
// them as they treat a copied row. A value the target column cannot hold
// raises an ErrorSistema naming the table, the column and the line. The
// end marker is read and checked before the commit (Terminar), so a file cut
// short stores nothing.
class FuenteArchivo : public FuenteInterface {
public:
    FuenteArchivo(LectorIntercambio& lector, const std::array<ColumnasDestino, 5>& destino);
    ~FuenteArchivo() override;

    void Abrir(PasosCopia& pasos) override;
    FilasOrigen* Filas(std::size_t indice) override;
    void Terminar() override;

private:
    class FilasTabla;

    std::unique_ptr<LecturaAnticipada> lector_;
    const std::array<ColumnasDestino, 5>& destino_;
    bool leida_ = false;  // the reader stands on a row not yet taken (or at the end)
    std::unique_ptr<FilasTabla> actual_;
};
