#pragma once

#include "framework/insercion_qt.h"

// Insertion into PostgreSQL through its ODBC data source. A multi-row
// VALUES statement makes the server parse every value as a literal of the
// statement; a batch goes instead as one JSON document, which the server
// turns into rows of the table with json_populate_recordset, converting
// each value with its column type's own input function (so numbers keep
// every digit and binary values stay as they were).
class InsercionPostgres : public InsercionQt {
public:
    using InsercionQt::InsercionQt;

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int columnas) const override;

    // The rows as a JSON array of objects, one member per column.
    static QByteArray DocumentoJson(const QStringList& columnas, const QList<QVariantList>& filas);
};
