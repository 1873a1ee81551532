#pragma once

#include "framework/odbc_api.h"

#include <QByteArray>
#include <QVariant>
#include <vector>

// A Null for the database, as Qt SQL binds it: an invalid value, or a null
// string, byte array, date or time.
bool EsNuloParaBase(const QVariant& valor);

// The text the database reads for `valor` where it takes every value as
// text: numbers with every digit, logical values as 1 and 0, dates and
// times in ISO form.
QByteArray TextoUtf8DeValor(const QVariant& valor);

// The values bound to the markers of one statement, each in the C type of
// its own kind, kept here while the statement runs.
class ParametrosOdbc {
public:
    // Binds `valores` in order to the statement's markers; text as UTF-8
    // when `textoUtf8`, as UTF-16 otherwise. False when the driver refuses
    // one (its diagnostics stay on the statement).
    bool Enlazar(SQLHSTMT sentencia, const QVariantList& valores, bool textoUtf8);

private:
    struct Parametro {
        QByteArray datos;
        SQLLEN indicador = 0;
    };
    std::vector<Parametro> parametros_;
};
