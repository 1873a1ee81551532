#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;

// The open database connection that ObjDatos lends, over a Qt SQL connection:
// which engine it reaches (and that engine's own handle), transactions and
// the name reservation inside them, the command time-out, and statements
// that return no rows.
class Conexion {
public:
    explicit Conexion(QString nombreConexion);

    QSqlDatabase Base() const;
    bool EsSqlite() const;
    bool EsPostgreSql() const;
    // True where a failed statement spoils the whole transaction unless it
    // ran under a savepoint (PostgreSQL).
    bool NecesitaPuntosGuardado() const { return EsPostgreSql(); }
    // True where the program knows the SQL-standard SAVEPOINT statement works.
    bool AdmitePuntosGuardado() const { return EsSqlite() || EsPostgreSql(); }
    // True when the database hands over text as UTF-8 bytes on this
    // connection (a PostgreSQL client encoding of UTF8): the bytes can then
    // be read as they come, without the driver's own conversion. Asked once.
    bool TextoEnUtf8() const;
    // The embedded engine's own handle (null for other drivers).
    sqlite3* ManejadorSqlite() const;

    // False when a transaction was begun and the engine has since ended it
    // on its own (the embedded engine rolls back the whole transaction after
    // some errors). Drivers that cannot tell answer true.
    bool TransaccionAbierta() const;

    // Begins, commits or rolls back the connection's transaction; a refusal
    // raises an ErrorSistema with the driver's reason. A refused commit
    // raises TransaccionPerdida unless the transaction is still open (the
    // embedded engine's file busy with another program), when it can be
    // committed again.
    void IniciarTransaccion();
    void ConfirmarTransaccion();
    void DeshacerTransaccion();

    // Inside a transaction: waits until no other transaction holds the name
    // `nombre`, and holds it until this transaction ends.
    void ReservarNombre(const QString& nombre);

    // Seconds a statement may wait or run before the database gives up: for
    // the embedded engine the wait for a lock held by another writer, for
    // PostgreSQL the statement time-out. Other drivers ignore it.
    void TiempoComando(int segundos);
    int TiempoComando() const { return tiempoComando_; }

    // Runs one statement that returns no rows, with bound values.
    void Ejecutar(const QString& sql, const QVariantList& parametros = {}) const;

    // To be called after a statement failed. Outside the program's own
    // transaction psqlODBC still runs queries inside transactions of its own
    // (its cursors need one); after a failure that transaction refuses every
    // later statement until it is rolled back, which this does.
    void TrasFallo() const;

private:
    QString nombre_;
    bool enTransaccion_ = false;
    int tiempoComando_ = 30;
    mutable std::optional<bool> textoEnUtf8_;
};
