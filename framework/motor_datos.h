#pragma once

#include "framework/enlace_conexion.h"
#include "framework/perfil_odbc.h"

#include <QString>
#include <QVariant>
#include <memory>

class Cursor;
class Insercion;

// What one database engine does its own way, behind the program's one
// connection: how rows are read and inserted, how a statement runs, the
// transaction and its savepoints, holding a name against a concurrent copy,
// the command time-out, what a failed statement leaves behind, how the
// stored name of a table is found and whether the server has gone away.
//
// One engine object is chosen when the connection opens (motores.h) and lives
// as long as the connection. The defaults below are the SQL standard's and
// an engine overrides only where it differs.
class MotorDatos {
public:
    explicit MotorDatos(const EnlaceConexion& conexion) : conexion_(conexion) {}
    virtual ~MotorDatos() = default;
    MotorDatos(const MotorDatos&) = delete;
    MotorDatos& operator=(const MotorDatos&) = delete;

    // A forward-only reader of `sql` with the bound `parametros`.
    virtual std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros) = 0;
    // An insertion into `tabla`; raises an ErrorSistema when there is no such table.
    virtual std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) = 0;
    // Runs one statement that returns no rows, with bound values.
    virtual void Ejecutar(const QString& sql, const QVariantList& parametros) = 0;

    virtual void IniciarTransaccion() = 0;
    // A refused commit raises TransaccionPerdida when the transaction is
    // gone with it, any other ErrorSistema when it can be committed again.
    virtual void ConfirmarTransaccion() = 0;
    virtual void DeshacerTransaccion() = 0;
    // False when a transaction was begun and the engine has since ended it
    // on its own. Engines that cannot tell answer true.
    virtual bool TransaccionAbierta() const { return true; }

    // True where a failed statement spoils the whole transaction unless it
    // ran under a savepoint.
    virtual bool NecesitaPuntosGuardado() const { return false; }
    // True where the program knows that savepoints work.
    virtual bool AdmitePuntosGuardado() const { return false; }
    // Sets, rolls back to and releases the savepoint `nombre`.
    virtual void PonerPuntoGuardado(const QString& nombre);
    virtual void VolverAPuntoGuardado(const QString& nombre);
    virtual void LiberarPuntoGuardado(const QString& nombre);

    // Inside a transaction: waits until no other transaction holds the name
    // `nombre` (an interface name, compared as the database compares names),
    // and holds it until this transaction ends. Engines whose transactions
    // already exclude each other do nothing.
    virtual void ReservarNombre(const QString& /*nombre*/) {}

    // Seconds a statement may wait for a lock or run before the database
    // gives up. Engines that cannot bound it ignore it.
    virtual void TiempoComando(int /*segundos*/) {}

    // To be called after a statement failed; `enTransaccion` tells whether
    // the program's own transaction is open.
    virtual void TrasFallo(bool /*enTransaccion*/) {}

    // True when the database hands over text as UTF-8 bytes on this connection.
    virtual bool TextoEnUtf8() const { return false; }

    // How values go to and from the ODBC driver of this connection (the
    // generic profile suits any driver whose character set is UTF-8).
    virtual PerfilOdbc Perfil() const { return {}; }

    // The name under which the database stores the table (or view) `tabla`,
    // found through its catalog without regard to case; an empty text when
    // it has none such. Asked once per table and connection.
    virtual QString NombreAlmacenado(const QString& tabla) = 0;

    // True when the connection to the server is known to be broken, so that
    // nothing more can run on it. Asked only after a failure.
    virtual bool ConexionCaida() const { return false; }

protected:
    // The connection served, known only by what the engine needs of it.
    const EnlaceConexion& conexion_;
};
