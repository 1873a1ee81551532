#pragma once

#include "framework/insercion_qt.h"

class EnlaceConexion;

// Insertion into PostgreSQL through its ODBC data source. A multi-row
// VALUES statement makes the server parse every value as a literal of the
// statement; a batch goes instead as one value, the rows as an array of the
// table's row type in its text form, which the server reads with each
// column type's own input function.
class InsercionPostgres : public InsercionQt {
public:
    InsercionPostgres(const EnlaceConexion& conexion, const QString& tabla);

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int columnas) const override;

private:
    const EnlaceConexion& conexion_;
};
