#pragma once

#include "framework/odbc_api.h"
#include "framework/odbc_tipos.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// One column of a result: its name, how it is read, and its cells, one per
// row of the block the driver writes at each fetch.
struct ColumnaOdbc {
    QString nombre;
    FormaColumnaOdbc forma;
    // Left uninitialised: the driver writes a row's cells before they are
    // read, and rows a short result never reaches cost no memory.
    std::unique_ptr<char[]> celdas;
    std::vector<SQLLEN> indicadores;  // per row: the value's bytes, or SQL_NULL_DATA
    QVariant largo;                   // the current row's value, when it did not fit its cell
    bool hayLargo = false;
    // Bytes of a larger cell asked for, bound before the next fetch; 0 for none.
    SQLLEN anchoPedido = 0;

    const char* Celda(SQLULEN fila) const { return celdas.get() + fila * SQLULEN(forma.ancho); }
};

// The columns of the statement's result, named and typed, each with the
// form its values are read in on a driver like `perfil`. False when the
// driver refuses (its diagnostics stay on the statement); no columns for a
// statement that returns no rows.
bool DescribirColumnasOdbc(SQLHSTMT sentencia, const PerfilOdbc& perfil, std::vector<ColumnaOdbc>& columnas);

// Gives each column cells for `filasPorBloque` rows and binds them to the
// statement. False when the driver refuses.
bool EnlazarColumnasOdbc(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas, SQLULEN filasPorBloque);

// Gives the column number `numero` (from 1) cells of `ancho` bytes for
// `filas` rows, bound in place of its old ones from the next fetch on. False
// when the driver refuses.
bool AgrandarCeldasOdbc(SQLHSTMT sentencia, ColumnaOdbc& columna, SQLUSMALLINT numero, SQLLEN ancho, SQLULEN filas);
