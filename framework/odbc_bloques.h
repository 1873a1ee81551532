#pragma once

#include "framework/odbc_api.h"
#include "framework/odbc_columnas.h"

#include <QVariant>
#include <vector>

// The fetching of a result a block of rows at a time into the columns'
// bound cells, one current row within the block, and the reading of that
// row's values: whole, with values longer than their cell read again on
// their own.
class BloquesOdbc {
public:
    enum class Paso { Fila, Fin, Fallo };

    // Asks the statement for up to `filasDeseadas` rows per fetch; the
    // driver may settle for fewer. Where it cannot read a long value again
    // on a later row of a block (`posicionaEnBloque` false), such a row is
    // fetched again as the first of a block of its own, which takes a
    // scrollable cursor (asked with PedirCursorMovil before the statement
    // runs); without one, one row per fetch. False when the driver refuses.
    bool Preparar(SQLHSTMT sentencia, SQLHDBC conexion, SQLULEN filasDeseadas, bool posicionaEnBloque);
    // Asks for a cursor that can fetch a block from any row again. False
    // when the driver cannot give one (the statement then reads a row at a
    // time).
    static bool PedirCursorMovil(SQLHSTMT sentencia);
    SQLULEN FilasPorBloque() const { return filasPorBloque_; }
    // Rows fetched again as the first of a block, for a long value.
    SQLULEN FilasTraidasDeNuevo() const { return traidasDeNuevo_; }

    // Moves to the next row, fetching the next block when the current one is
    // used up; at the end the database's cursor is closed. After Fallo the
    // diagnostics are on the statement.
    Paso Siguiente(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas);
    // No more rows: for a statement that returns none, or after a failure.
    void Terminar();

    // The current row's value of `columna`.
    QVariant Valor(const ColumnaOdbc& columna) const;

private:
    bool LeerValoresLargos(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas);
    // Fetches `filas` rows from the result's row `primera` (from 1), with
    // the larger cells asked for bound first (and fewer rows, if they take
    // much room).
    SQLRETURN Traer(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas, SQLULEN filas, SQLULEN primera);
    // Asks for larger cells for the current row's values that did not fit
    // theirs, or for a row at a time where one is too large for any; true
    // when one did not fit.
    bool PedirCeldasMayores(std::vector<ColumnaOdbc>& columnas);
    // Fetches again from the current row, a later one of its block that
    // holds a value too long for its cell, so that it is the first one.
    bool TraerDesdeLaFilaActual(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas);

    std::vector<SQLUSMALLINT> estadoFilas_;
    SQLULEN filasPorBloque_ = 1;
    SQLULEN filasObtenidas_ = 0;
    SQLULEN fila_ = 0;  // the current row within the block
    bool enFila_ = false;
    bool agotado_ = false;
    // Rows with long values fetched again from their own row: blocks fetched
    // from `primera_` (the result's row of the block's first, from 1),
    // `filasPorTraer_` rows at a time, one once a value was too large for
    // any cell.
    bool traeDesdeSuFila_ = false;
    SQLULEN primera_ = 1;
    SQLULEN filasPorTraer_ = 1;
    bool filaAFila_ = false;
    SQLULEN traidasDeNuevo_ = 0;
};
