#pragma once

#include "framework/conexion.h"
#include "framework/perfil_odbc.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

// The ODBC engines the tests reach through the ODBC interface itself.
enum class MotorOdbc { Postgres, MariaDb };

std::string NombreMotorOdbc(const ::testing::TestParamInfo<MotorOdbc>& info);

// A Qt SQL connection of the test's own to an engine's test data source,
// with `Conexion` over it and the driver profile the engine's data path uses:
// the engine's standard test data source (ServidorDePrueba), which fails or
// skips the test when it is missing as every database test does.
class ConexionOdbcPrueba {
protected:
    void Abrir(MotorOdbc motor);
    void Cerrar();

    bool EsMariaDb() const { return motor_ == MotorOdbc::MariaDb; }
    // The engine's spelling of a column type: "BLOB" is BYTEA on PostgreSQL,
    // "DATETIME" its TIMESTAMP.
    QString Tipo(const QString& tipo) const;

    // A statement or a query on the connection; failures fail the test.
    void Sql(const QString& sql, const QVariantList& parametros = {});
    QVariant Escalar(const QString& sql, const QVariantList& parametros = {});

    std::optional<Conexion> conexion;
    PerfilOdbc perfil;

private:
    MotorOdbc motor_ = MotorOdbc::Postgres;
};

// A test on every ODBC engine.
class PruebaOdbc : public ::testing::TestWithParam<MotorOdbc>, protected ConexionOdbcPrueba {
protected:
    void SetUp() override { Abrir(GetParam()); }
    void TearDown() override { Cerrar(); }
};

// Instantiates a PruebaOdbc-derived suite on every ODBC engine.
#define INSTANTIAR_EN_MOTORES_ODBC(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(MotoresOdbc, Suite, ::testing::Values(MotorOdbc::Postgres, MotorOdbc::MariaDb), \
                             NombreMotorOdbc)
