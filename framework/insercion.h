#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Conexion;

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

protected:
    QStringList columnasTabla_;
};

// Opens an insertion into `tabla`; raises an ErrorSistema when the table
// does not exist.
std::unique_ptr<Insercion> AbrirInsercion(const Conexion& conexion, const QString& tabla);

// The statement that inserts `filas` rows of `columnas` into `tabla`.
QString SentenciaInsercion(const QString& tabla, const QStringList& columnas, int filas);
