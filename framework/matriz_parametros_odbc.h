#pragma once

#include "framework/odbc_api.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <vector>

// The values of several rows bound column by column, as ODBC's column-wise
// parameter arrays take them: per column one buffer with every row's value
// in a cell of the same width, and one array of lengths. Every value goes as
// text (UTF-8, or UTF-16 where the driver converts text), which the
// database reads with the column's own type, so no number or date is
// rounded on the way; a column that holds binary values goes as bytes.
class MatrizParametrosOdbc {
public:
    // Bytes of cells one array may take, for rows of long values.
    static constexpr qsizetype MaximoBytes = 32 * 1024 * 1024;

    // Takes, from row `desde` of `filas` (each with `columnas` values), as
    // many rows as fit in MaximoBytes, `maximoFilas` at most and one at
    // least. Returns how many it took.
    qsizetype Llenar(const QList<QVariantList>& filas, qsizetype desde, qsizetype maximoFilas, int columnas,
                     bool textoUtf8);

    // Binds the rows taken to the statement's markers, with an array of
    // their outcomes. False when the driver refuses (its diagnostics stay on
    // the statement).
    bool Enlazar(SQLHSTMT sentencia);

    // Rows the driver reported as refused after the statement ran.
    qsizetype FilasRechazadas() const;

private:
    struct Columna {
        QByteArray datos;            // every row's value, one after the other
        std::vector<SQLLEN> largos;  // per row: its bytes in `datos`, or SQL_NULL_DATA
        bool binaria = false;
        SQLLEN ancho = 1;
        QByteArray celdas;
        std::vector<SQLLEN> indicadores;
    };

    std::vector<Columna> columnas_;
    std::vector<SQLUSMALLINT> estados_;
    SQLULEN procesadas_ = 0;
    qsizetype filas_ = 0;
    bool textoUtf8_ = true;
};
