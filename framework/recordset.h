#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Cursor;
class Insercion;

// A recordset as the program's procedures use it: opened by ObjDatos either
// on a query, to read its rows forward, or on a bare table name, to add new
// rows to that table through its insertion. Operations that do not fit the way it was opened, or a
// closed recordset, raise error 5 like any other invalid call.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Abierto() const;
    void Cerrar();

    // Reading. Right after opening, the recordset stands on the first row;
    // BOF and FinDatos are both true when the query returned no rows.
    bool BOF() const;
    bool FinDatos() const;
    void MoverPrimero();     // forward only: valid while on the first row
    void MoverSiguiente();
    int CantidadCampos() const;
    QString NombreCampo(int indice) const;
    QMetaType TipoCampo(int indice) const;
    QVariant Valor(int indice) const;
    // The value of the column named `nombre`, without regard to case or
    // surrounding blanks; error 3265 when the row has no such column.
    QVariant Valor(const QString& nombre) const;
    // The reader of the query the recordset was opened on; null when it was
    // opened on a table or is closed.
    const Cursor* Lector() const { return cursor_.get(); }

    // Adding rows: a new row of the table, its columns as the table names
    // them and one value each, stored through Destino().
    struct FilaNueva {
        QStringList columnas;
        QVariantList valores;
    };
    Insercion& Destino();

private:
    friend class ClsDatos;
    void AbrirLectura(std::unique_ptr<Cursor> cursor);
    void AbrirTabla(std::unique_ptr<Insercion> insercion);
    const Cursor& CursorLeido() const;

    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<Insercion> insercion_;
    bool bof_ = true;
    bool fin_ = true;
    bool enPrimera_ = false;
};
