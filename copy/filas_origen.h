#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

class Cursor;

// The rows of one table that are written again under a new name, read
// forward: a query on the database (the structure copy) or a table of an
// interface file (the import).
class FilasOrigen {
public:
    virtual ~FilasOrigen() = default;

    // Both true when there are no rows; the first row is current at once.
    virtual bool BOF() const = 0;
    virtual bool FinDatos() const = 0;
    virtual void MoverSiguiente() = 0;

    virtual int CantidadCampos() const = 0;
    virtual QString NombreCampo(int indice) const = 0;
    // The type a Null of the column has: the one its empty value follows.
    virtual QMetaType TipoCampo(int indice) const = 0;
    virtual QVariant Valor(int indice) const = 0;

    // The line of the file the current row comes from, named in an error
    // about it; 0 when the rows come from the database.
    virtual qint64 Linea() const { return 0; }

    // The database's reader the rows come from, standing on the current
    // row, for an insertion that takes its values as they are; null when
    // the rows do not come from the database.
    virtual const Cursor* Lector() const { return nullptr; }
};
