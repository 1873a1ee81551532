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

    // Asks the statement for up to `filasDeseadas` rows per fetch, one where
    // the driver cannot read a long value again on any row of a block; the
    // driver may settle for fewer. False when it refuses.
    bool Preparar(SQLHSTMT sentencia, SQLHDBC conexion, SQLULEN filasDeseadas);
    SQLULEN FilasPorBloque() const { return filasPorBloque_; }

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

    std::vector<SQLUSMALLINT> estadoFilas_;
    SQLULEN filasPorBloque_ = 1;
    SQLULEN filasObtenidas_ = 0;
    SQLULEN fila_ = 0;  // the current row within the block
    bool enFila_ = false;
    bool agotado_ = false;
};
