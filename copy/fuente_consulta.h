#pragma once

#include "copy/escritura_interface.h"
#include "copy/filas_recordset.h"
#include "framework/recordset.h"

#include <QString>
#include <array>
#include <memory>

// The rows of interface `origen` in the five tables, read from the database
// with the tables' selections: the source of the structure copy.
class FuenteConsulta : public FuenteInterface {
public:
    explicit FuenteConsulta(QString origen) : origen_(std::move(origen)) {}

    void Abrir(PasosCopia& pasos) override;
    FilasOrigen* Filas(std::size_t indice) override;

private:
    QString origen_;
    std::array<Recordset, 5> recordsets_;
    std::array<std::unique_ptr<FilasRecordset>, 5> filas_;
};
