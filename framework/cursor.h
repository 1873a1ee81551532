#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

class Conexion;

// A forward-only reader of the rows of one query, as the database returns
// them, streamed row by row.
class Cursor {
public:
    virtual ~Cursor() = default;

    // Moves to the next row (the first row on the first call); false when
    // there are no more rows.
    virtual bool Siguiente() = 0;

    virtual int Columnas() const = 0;
    // The column's name as the database reports it.
    virtual QString Nombre(int columna) const = 0;
    // The column's type; a Null value of the current row carries it too.
    virtual QMetaType Tipo(int columna) const = 0;
    // The current row's value, exactly as stored: numbers beyond a double's
    // precision as text, empty binary as an empty (not Null) byte array.
    virtual QVariant Valor(int columna) const = 0;
};

// Opens a cursor on `sql` with the bound `parametros` on the connection,
// the reader of the connection's engine.
std::unique_ptr<Cursor> AbrirCursor(const Conexion& conexion, const QString& sql,
                                    const QVariantList& parametros);
