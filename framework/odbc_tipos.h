#pragma once

#include "framework/odbc_api.h"
#include "framework/perfil_odbc.h"

#include <QMetaType>

// How the values of a result column travel from the driver: the C type its
// cells are bound as, and what a cell holds.
enum class LecturaOdbc { Entero, EnteroSinSigno, Texto, Binario, Fecha, Hora, FechaHora };

struct FormaColumnaOdbc {
    QMetaType tipo;                       // what the cursor reports, as Qt's driver would
    LecturaOdbc lectura = LecturaOdbc::Texto;
    SQLSMALLINT tipoC = SQL_C_WCHAR;
    SQLLEN ancho = 0;                     // bytes of one row's cell

    // Bytes the driver adds after text it converts (its terminating zero).
    SQLLEN Terminador() const;
    // True when a value of `indicador` bytes did not fit the cell.
    bool Cortado(SQLLEN indicador) const;
};

bool EsEnteroOdbc(SQLSMALLINT tipoSql);

// The type Qt's ODBC driver gives a column of the SQL type `tipoSql`.
QMetaType TipoDeColumnaOdbc(SQLSMALLINT tipoSql, bool sinSigno);

// How to read a column of `tipo` whose declared size is `tamano` (in
// characters or bytes; 0 when unknown), on a driver like `perfil`. Where the
// driver cannot read a value again on a later row of a block, a cell is
// made for the column's largest value (4 bytes a character in UTF-8), up
// to a bound, so that no value of the column is read again: a column that
// may hold more gets the usual cell.
// `bytesUtf8Propios`: the driver can hand the column's text over as the
// database's UTF-8 bytes.
FormaColumnaOdbc FormaDeColumna(QMetaType tipo, SQLULEN tamano, const PerfilOdbc& perfil, bool bytesUtf8Propios);
