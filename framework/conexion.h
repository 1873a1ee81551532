#pragma once

#include "framework/enlace_conexion.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class Cursor;
class Insercion;
class MotorDatos;

// The open database connection that ObjDatos lends: transactions and the
// command time-out, over a Qt SQL connection. What each database engine
// does its own way is left to the connection's engine object (MotorDatos),
// chosen here, when the connection is taken over.
class Conexion : public EnlaceConexion {
public:
    // Takes over the open Qt SQL connection named `nombreConexion` and
    // chooses its engine.
    explicit Conexion(QString nombreConexion);
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    QSqlDatabase Base() const override;
    MotorDatos& Motor() const override { return *motor_; }

    // A forward-only reader of `sql`, and an insertion into `tabla` (raises
    // an ErrorSistema when there is no such table).
    std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros = {}) const;
    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) const;

    // The name under which the database stores the table `tabla` (found
    // without regard to case); `tabla` itself when the catalog has no such
    // table. Asked of the database once per table.
    QString NombreTabla(const QString& tabla) const;

    bool NecesitaPuntosGuardado() const;
    bool AdmitePuntosGuardado() const;
    // See MotorDatos::TextoEnUtf8. Asked once.
    bool TextoEnUtf8() const override;
    // See MotorDatos::Perfil.
    PerfilOdbc Perfil() const override;

    // False when a transaction was begun and the engine has since ended it
    // on its own (the embedded engine rolls back the whole transaction after
    // some errors). Engines that cannot tell answer true.
    bool TransaccionAbierta() const;
    // True from IniciarTransaccion until the transaction is confirmed or
    // undone (whether or not that reached the server).
    bool EnTransaccion() const override { return enTransaccion_; }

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

    // Seconds a statement may wait for a lock or run before the database
    // gives up: for the embedded engine the wait for a lock held by another
    // writer, for the servers the statement or lock-wait time-out.
    void TiempoComando(int segundos);
    int TiempoComando() const override { return tiempoComando_; }

    // Runs one statement that returns no rows, with bound values.
    void Ejecutar(const QString& sql, const QVariantList& parametros = {}) const;

    // To be called after a statement failed: the engine puts right what the
    // failure left behind (see MotorDatos::TrasFallo).
    void TrasFallo() const override;

    // True when the server is known to have gone away (asked after a failure).
    bool Caida() const;

private:
    QString nombre_;
    std::unique_ptr<MotorDatos> motor_;
    bool enTransaccion_ = false;
    int tiempoComando_ = 30;
    mutable int textoEnUtf8_ = -1;
    mutable QHash<QString, QString> nombresTabla_;
};
