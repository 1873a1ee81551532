#pragma once

#include "framework/recordset.h"

#include <QList>

class Conexion;
class InsercionDirecta;
class PasosCopia;

// Stores the new rows of one table in batches: as many rows per statement as
// the driver takes well. A batch that the database refuses is undone and
// its rows are stored again one at a time, each under the operator's retry,
// ignore and abort, so a failure still concerns exactly one row.
class EscrituraLotes {
public:
    EscrituraLotes(Recordset& destino, Conexion& conexion, PasosCopia& pasos);

    // Takes the new row; stores the batch when it is full, or when the row
    // brings other columns than the rows waiting. A row that fails and that
    // the operator chooses to go on without is not counted in Guardadas.
    // `linea`, when not 0, is the row's line in the file it comes from, and
    // the error of a row the database refuses names it.
    void Guardar(Recordset::FilaNueva fila, qint64 linea = 0);
    // Stores the row that `directa` makes, at once and on its own, after the
    // rows waiting: a failure concerns that row alone, under the operator's
    // retry, ignore and abort.
    void GuardarDirecta(InsercionDirecta& directa);
    // Stores every row still waiting.
    void Vaciar();

    long long Guardadas() const { return guardadas_; }

private:
    void GuardarUna(const QVariantList& fila, qint64 linea);

    Recordset& destino_;
    Conexion& conexion_;
    PasosCopia& pasos_;
    QStringList columnas_;
    QList<QVariantList> filas_;
    QList<qint64> lineas_;  // one per waiting row, or none at all
    int porLote_ = 1;
    long long guardadas_ = 0;
};
