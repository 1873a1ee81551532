#pragma once

#include "framework/motor_datos.h"

class QSqlDatabase;

// Any ODBC data source, through the ODBC interface itself on the connection
// Qt SQL opened. The engines of particular servers derive from it and
// override only what their dialect does otherwise.
class MotorOdbc : public MotorDatos {
public:
    // The generic engine takes every ODBC data source that no other engine
    // claims.
    static bool Reconoce(const QString&) { return true; }
    static QString OpcionesConexion() { return {}; }

    explicit MotorOdbc(const EnlaceConexion& conexion);

    std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros) override;
    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) override;
    // Runs the statement directly, never prepared.
    void Ejecutar(const QString& sql, const QVariantList& parametros) override;

    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;

    // Through the driver's catalog (SQLTables), in the connection's own
    // catalog only: a server may list the tables of other catalogs too.
    QString NombreAlmacenado(const QString& tabla) override;

    bool ConexionCaida() const override;

private:
    // The stored name of `tabla` among the catalog's tables that match the
    // search pattern `patron`; empty when none does.
    QString BuscarEnCatalogo(const QString& patron, const QString& tabla);
};

// The database product an open ODBC connection reaches, as its driver names
// it (SQL_DBMS_NAME); an empty text for a connection that is not ODBC.
QString NombreMotorOdbc(const QSqlDatabase& base);

// The name of the driver that the ODBC data source `dsn` is configured with
// ("PostgreSQL Unicode", say), as the driver manager lists it; an empty text
// for a data source it does not list.
QString DriverDeOrigenOdbc(const QString& dsn);
