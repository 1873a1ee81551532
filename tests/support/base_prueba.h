#pragma once

#include <QString>
#include <QVariant>
#include <QList>
#include <gtest/gtest.h>

#include "support/impresion_qt.h"

// The database engines every database test runs on.
enum class Motor { Sqlite, Postgres };

std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info);

// A fresh database for one test, with the interface tables and the
// configuration table created empty, and ObjDatos connected to it:
// - SQLite: a new file in a temporary folder;
// - PostgreSQL: the data source named by UTL_TEST_PG_DSN (or the variable
//   `variableDsn`), user UTL_TEST_PG_USER, password UTL_TEST_PG_PASSWORD,
//   with the tables dropped and created again.
// When the PostgreSQL variables are missing the test is skipped with the
// reason, unless UTL_REQUIRE_PG is set, and then it fails.
class PruebaConBase : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects ObjDatos to a PostgreSQL data source other than the standard one.
    void ConectarPostgres(const char* variableDsn);

    Motor motor() const { return GetParam(); }
    bool EsSqlite() const { return GetParam() == Motor::Sqlite; }

    // Statements and queries on ObjDatos' connection; failures fail the test.
    void Sql(const QString& sql, const QVariantList& parametros = {});
    QList<QVariantList> Filas(const QString& sql, const QVariantList& parametros = {});
    QVariant Escalar(const QString& sql, const QVariantList& parametros = {});
    long long Contar(const QString& tabla, const QString& condicion = {}, const QVariantList& parametros = {});

    // A type name written for this engine: "BLOB" becomes BYTEA on PostgreSQL.
    QString TipoBinario() const { return EsSqlite() ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"); }

    // Creates the five interface tables and TA_CONFIGURACION (dropping old ones).
    void CrearEsquema();
    // Drops a table when it exists.
    void Borrar(const QString& tabla);

    // The connection values that reach the test's database, for command-line tests.
    QString ArgumentosConexion() const;

    QString archivoSqlite;     // SQLite: the database file
    QString carpetaTemporal;   // a folder that lives for the test

private:
    struct Temporal;
    std::shared_ptr<Temporal> temporal_;
};

// Instantiates a PruebaConBase-derived suite on both engines.
#define INSTANTIAR_EN_MOTORES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::Values(Motor::Sqlite, Motor::Postgres), NombreMotor)
