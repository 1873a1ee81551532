#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Conexion;
class Cursor;

// Where one column of a row stored straight from a reader's current row
// takes its value from.
struct ColumnaDirecta {
    int origen = -1;   // the reader's column; -1: the column always holds `fijo`
    QVariant fijo;     // the value when there is no reader's column
    QVariant siNulo;   // what is stored in place of a Null read from the reader
};

// Stores rows whose values are those of a reader's current row, passed on
// as the database holds them, with no conversion on the way.
class InsercionDirecta {
public:
    virtual ~InsercionDirecta() = default;
    // Stores one new row from the reader's current row. Either the row is
    // stored or the error is raised.
    virtual void InsertarActual() = 0;
};

// Inserts rows into one table. Column names are written as given, unquoted,
// so the database resolves them as it resolves any name of the program.
class Insercion {
public:
    virtual ~Insercion() = default;

    // The table's columns, as the database reports them.
    const QStringList& ColumnasTabla() const { return columnasTabla_; }

    // The table's column named `nombre` without regard to case or
    // surrounding blanks; an empty text when the table has none.
    QString ColumnaDeTabla(const QString& nombre) const;

    // Inserts `filas` (each holding one value per entry of `columnas`), in
    // order, with as few statements as the driver allows. Either every row is
    // stored or the error is raised; rows stored by earlier statements of the
    // same call are not undone here (the caller's savepoint does that).
    virtual void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) = 0;

    // How many rows to hand to one call of Insertar: as many as one
    // statement carries where a round trip is costly, a few hundred where
    // each row is its own statement anyway.
    virtual int FilasPorLote(int columnas) const = 0;

    // True when a call of Insertar that fails leaves none of its rows
    // stored, so that the caller needs no savepoint of its own around it.
    virtual bool TodoONada() const { return false; }

    // Where the database can pass values from `origen` to this table without
    // converting them (both on the same connection of an engine that knows
    // how): an insertion of `columnas`, each valued as `valores` says (one
    // entry per column). Null when there is no such way; rows then go
    // through Insertar.
    virtual std::unique_ptr<InsercionDirecta> AbrirDirecta(const Cursor& /*origen*/, const QStringList& /*columnas*/,
                                                           const std::vector<ColumnaDirecta>& /*valores*/) {
        return nullptr;
    }

protected:
    QStringList columnasTabla_;
};

// Opens an insertion into `tabla`; raises an ErrorSistema when the table
// does not exist.
std::unique_ptr<Insercion> AbrirInsercion(const Conexion& conexion, const QString& tabla);

// The statement that inserts `filas` rows of `columnas` into `tabla`.
QString SentenciaInsercion(const QString& tabla, const QStringList& columnas, int filas);
