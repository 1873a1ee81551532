#pragma once

#include "framework/recordset.h"

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

class FilasOrigen;
class InsercionDirecta;
class PasosCopia;
struct TablaInterface;

// Makes the new rows of one table from the rows of its source, column by
// column in the source's order: the key column gets the new name; on the
// header, a Null "Exporta" becomes 0; every other column is carried over by
// the source column's name, never as a Null where its type has an empty
// value. Each column is one operation under `pasos`: one that fails and is
// ignored is left out of the row.
//
// The source's columns are matched to the table's once, at the first row;
// every row after it only moves values.
class CopiaFila {
public:
    CopiaFila(const TablaInterface& tabla, QString nuevoNombre);
    ~CopiaFila();

    // The new row made from the current row of `origen`, for the table that
    // `destino` is open on.
    Recordset::FilaNueva Copiar(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos);

    // Where the database can store the new row straight from the source's
    // current row, values passed on as it holds them and the rules applied
    // only where they change one (the key, a Null): that insertion, opened
    // at the first row; otherwise null, and rows are made by Copiar.
    InsercionDirecta* Directa(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos);

private:
    enum class Regla { Clave, Exporta, Valor };
    struct Columna {
        Regla regla = Regla::Valor;
        QString nombreOrigen;   // as the source reports it
        int posicion = -1;      // its place in the new row; -1: the table has no such column
        QMetaType tipo;
    };

    void Preparar(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos);
    void AbrirDirecta(const FilasOrigen& origen, Recordset& destino);
    // The value of the source's column `indice` in the new row.
    QVariant ValorNuevo(const Columna& columna, const FilasOrigen& origen, int indice) const;

    const TablaInterface& tabla_;
    QString nuevoNombre_;
    bool preparada_ = false;
    bool todasEnTabla_ = false;  // every source column has its place in the table
    std::vector<Columna> columnas_;
    QStringList columnasFila_;  // the new row's columns, as the table names them
    std::unique_ptr<InsercionDirecta> directa_;
};
