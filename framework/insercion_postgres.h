#pragma once

#include "framework/insercion_qt.h"

#include <string>

class EnlaceConexion;
class MotorPostgres;

// Insertion into PostgreSQL through its ODBC data source. A multi-row
// VALUES statement makes the server parse every value as a literal of the
// statement; a batch goes instead as one value, the rows as an array of the
// table's row type in its text form, which the server reads with each
// column type's own input function.
class InsercionPostgres : public InsercionQt {
public:
    // `motor` hands over the savepoint statements waiting, which go in the
    // same text as the next batch.
    InsercionPostgres(const EnlaceConexion& conexion, MotorPostgres& motor, const QString& tabla);

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int columnas) const override;

private:
    const EnlaceConexion& conexion_;
    MotorPostgres& motor_;
    // A batch's array, its memory kept for the next batch: in UTF-8 where the
    // connection's text is UTF-8, bound as it is; otherwise in UTF-16, which
    // the driver converts.
    std::string matrizUtf8_;
    std::u16string matriz_;
};
