#pragma once

#include "framework/insercion.h"
#include "framework/perfil_odbc.h"

#include <QString>
#include <memory>

class EnlaceConexion;
class MatrizParametrosOdbc;
class SentenciaOdbc;

// Insertion through the ODBC interface itself, for any ODBC driver: one
// INSERT run once per batch with the batch's rows as column-wise parameter
// arrays (MariaDB's connector sends such an array as one native bulk
// operation; bound row by row it would send each row on its own). Where the
// driver's profile says so, the INSERT is prepared once and run again with
// every array, so that an array costs one round trip. Every value goes as
// text, or as bytes for binary ones, and the database reads it with the
// column's own type.
//
// A refused array is reported as it comes, with the driver's texts: drivers
// do not tell reliably which of its rows failed (MariaDB's stores none of
// them and gives no usable outcome per row), so the caller stores those
// rows again one at a time.
class InsercionOdbc : public Insercion {
public:
    // Raises an ErrorSistema when the table does not exist.
    InsercionOdbc(const EnlaceConexion& conexion, const QString& tabla, PerfilOdbc perfil = {});
    ~InsercionOdbc() override;
    InsercionOdbc(const InsercionOdbc&) = delete;
    InsercionOdbc& operator=(const InsercionOdbc&) = delete;

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    // Rows per array, as the profile says.
    int FilasPorLote(int) const override { return perfil_.filasPorArray; }
    // Where a refused array stores none of its rows (the profile says so);
    // a call that takes several arrays runs under a savepoint of its own.
    bool TodoONada() const override { return perfil_.arrayIndivisible; }

private:
    // Runs the statement `sql` once for the rows of `matriz`; prepared once
    // and run again where the profile says so.
    void EjecutarArray(const QString& sql, MatrizParametrosOdbc& matriz);
    [[noreturn]] void Fallo(const QString& sql);

    const EnlaceConexion& conexion_;
    QString tabla_;
    PerfilOdbc perfil_;
    std::unique_ptr<SentenciaOdbc> sentencia_;
    QString preparada_;  // the statement sentencia_ holds prepared, if any
};
