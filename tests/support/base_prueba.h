#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <gtest/gtest.h>
#include <optional>

#include "support/impresion_qt.h"

// The database engines every database test runs on.
enum class Motor { Sqlite, Postgres, MariaDb };

std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info);

// How the tests reach a server engine: the environment variables that name
// its standard data source, user and password (scripts/pg-test-server.sh and
// scripts/mariadb-test-server.sh print them), the one that demands it, and
// the script that starts, pauses and resumes its throwaway server.
struct ServidorDePrueba {
    const char* nombre;        // "PostgreSQL", "MariaDB"
    const char* variableDsn;   // its standard data source
    const char* variableUsuario;
    const char* variableClave;
    const char* variableCarpeta;  // the server script's folder
    const char* variableExigido;  // set: an unreachable server fails the test
    const char* script;           // under scripts/
};
const ServidorDePrueba& Servidor(Motor motor);  // not for Motor::Sqlite

// The data source named by `variableDsn`, or nothing when that variable is
// missing; then the test has been failed (the engine is demanded, as
// scripts/test.sh does for every engine) or skipped with the reason. The
// one place where "demanded or skipped" is decided.
std::optional<QString> OrigenDeDatos(Motor motor, const char* variableDsn = nullptr);

// A fresh database for one test, with the interface tables and the
// configuration table created empty, and ObjDatos connected to it:
// - SQLite: a new file in a temporary folder;
// - PostgreSQL, MariaDB: the engine's standard data source (ServidorDePrueba),
//   with the tables dropped and created again.
class PruebaConBase : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects ObjDatos to a data source of the test's server engine other
    // than the standard one (or to the standard one again, by default).
    void ConectarServidor(const char* variableDsn = nullptr);

    Motor motor() const { return GetParam(); }
    bool EsSqlite() const { return GetParam() == Motor::Sqlite; }
    bool EsPostgres() const { return GetParam() == Motor::Postgres; }
    bool EsMariaDb() const { return GetParam() == Motor::MariaDb; }

    // Statements and queries on ObjDatos' connection; failures fail the test.
    // On MariaDB they go straight through the ODBC API (support/odbc_prueba.h).
    void Sql(const QString& sql, const QVariantList& parametros = {});
    struct Consulta {
        QStringList columnas;
        QList<QVariantList> filas;
    };
    Consulta Consultar(const QString& sql, const QVariantList& parametros = {});
    QList<QVariantList> Filas(const QString& sql, const QVariantList& parametros = {});
    QVariant Escalar(const QString& sql, const QVariantList& parametros = {});
    long long Contar(const QString& tabla, const QString& condicion = {}, const QVariantList& parametros = {});

    // Type names written for this engine: "BLOB" is BYTEA on PostgreSQL and
    // LONGBLOB on MariaDB; "TEXT" is LONGTEXT on MariaDB (its TEXT holds 64 KB).
    QString TipoBinario() const;
    QString TipoTexto() const;
    // What ends a CREATE TABLE: MariaDB's transactional storage engine.
    QString OpcionesTabla() const;
    // An expression joining two text expressions (`||` is OR on MariaDB).
    QString Concatenar(const QString& a, const QString& b) const;

    // Creates the five interface tables and TA_CONFIGURACION (dropping old ones).
    void CrearEsquema();
    // Creates a table from its column list, with the engine's table options.
    void CrearTabla(const QString& tabla, const QString& columnas);
    // Drops a table when it exists.
    void Borrar(const QString& tabla);

    // The connection values that reach the test's database, for command-line tests.
    QString ArgumentosConexion() const;
    // The password of the test's server account (empty on SQLite).
    QString ClaveServidor() const;
    QString UsuarioServidor() const;

    QString archivoSqlite;     // SQLite: the database file
    QString carpetaTemporal;   // a folder that lives for the test

private:
    struct Temporal;
    std::shared_ptr<Temporal> temporal_;
};

// Instantiates a PruebaConBase-derived suite on every engine.
#define INSTANTIAR_EN_MOTORES(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::Values(Motor::Sqlite, Motor::Postgres, Motor::MariaDb), \
                             NombreMotor)
// Instantiates a suite on the server engines only.
#define INSTANTIAR_EN_SERVIDORES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::Values(Motor::Postgres, Motor::MariaDb), NombreMotor)
