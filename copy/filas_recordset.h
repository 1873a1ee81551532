/*
 * Adapts a Recordset to FilasOrigen by passing every call straight through to it, including
 * Lector, so the copy reads database rows through the same interface as file rows.
 */
#pragma once

#include "copy/filas_origen.h"
#include "framework/recordset.h"

// The rows of a query, through the recordset that ObjDatos opened on it.
class FilasRecordset : public FilasOrigen {
public:
    explicit FilasRecordset(Recordset& rs) : rs_(rs) {}

    bool BOF() const override { return rs_.BOF(); }
    bool FinDatos() const override { return rs_.FinDatos(); }
    void MoverSiguiente() override { rs_.MoverSiguiente(); }
    int CantidadCampos() const override { return rs_.CantidadCampos(); }
    QString NombreCampo(int indice) const override { return rs_.NombreCampo(indice); }
    QMetaType TipoCampo(int indice) const override { return rs_.TipoCampo(indice); }
    QVariant Valor(int indice) const override { return rs_.Valor(indice); }
    const Cursor* Lector() const override { return rs_.Lector(); }

private:
    // Held by reference, so the recordset must outlive this object; FuenteConsulta declares its
    // recordsets before these wrappers, so the wrappers are destroyed first.
    Recordset& rs_;
};
