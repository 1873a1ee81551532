#pragma once

#include "support/base_prueba.h"

#include <QStringList>

// A database test on the interface tables, with helpers to store interfaces
// and to read them back in a form that compares exactly.
class PruebaInterfaces : public PruebaConBase {
protected:
    // Stores interface `nombre`: a header row (unless `conCabecera` is false)
    // and `filas` rows in each child table, with mixed values and some Nulls.
    // `clave` is the text stored in the key columns (default: the name).
    void Sembrar(const QString& nombre, int filas = 3, bool conCabecera = true, const QString& clave = {});

    // Stores a large interface fast, with the database's own statements: a
    // header and `filasPorTabla` rows in each child table.
    void SembrarGrande(const QString& nombre, int filasPorTabla);

    // Expects interface `nuevo` to hold exactly the rows of `origen`, as the
    // copy writes them, in all five tables.
    void EsperarCopiaIgual(const QString& origen, const QString& nuevo);

    // Deletes the rows of interface `nombre` (exact key) from the five tables.
    void BorrarInterface(const QString& nombre);

    // The rows of interface `nombre` in table `indice` (0 to 4), each as one
    // text of its non-key column values ("<NULL>" for Null, hex for binary),
    // sorted, so two interfaces compare as equal sets of rows.
    // With `comoCopia`, a Null appears as the copy writes it: empty text or 0
    // for the columns whose type has an empty value.
    QStringList Contenido(std::size_t indice, const QString& nombre, bool comoCopia = false);

    // Rows of interface `nombre` (trimmed key) in table `indice`.
    long long Cuantas(std::size_t indice, const QString& nombre);
    // Rows of interface `nombre` in all five tables.
    long long CuantasEnTotal(const QString& nombre);

    // A snapshot of every row of the five tables, for "nothing changed" checks.
    QStringList TodoElContenido();

    // Makes the database refuse inserting a detail row whose CAMPO is `campo`,
    // and removes that cause again. AceptarDetalle may run in the middle of a
    // copy (the program's transaction stays open and valid): on MariaDB, where
    // any DDL commits the open transaction and a second session's DDL waits
    // for the copy's metadata lock, the trigger refuses only while a second
    // session of the test holds a named lock, and accepting releases it.
    void RechazarDetalle(const QString& campo);
    void AceptarDetalle();

    void TearDown() override;

private:
    void TomarCerrojoRechazo();
    void SoltarCerrojoRechazo();
};
