#pragma once

#include "framework/motor_odbc.h"

// PostgreSQL through psqlODBC.
class MotorPostgres : public MotorOdbc {
public:
    static bool Reconoce(const QString& nombreMotor);
    // What the program asks of psqlODBC beyond the data source's settings.
    static QString OpcionesConexion();

    explicit MotorPostgres(const EnlaceConexion& conexion);

    std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros) override;
    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) override;
    // The savepoint statements waiting go to the server in the same text.
    void Ejecutar(const QString& sql, const QVariantList& parametros) override;

    // A failed statement spoils the whole transaction unless it ran under a
    // savepoint.
    bool NecesitaPuntosGuardado() const override { return true; }
    bool AdmitePuntosGuardado() const override { return true; }

    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;

    // A released savepoint, and a savepoint set after it, wait for the next
    // statement, and go to the server in the same round trip: the copy sets
    // and releases one around each batch of rows.
    void PonerPuntoGuardado(const QString& nombre) override;
    void VolverAPuntoGuardado(const QString& nombre) override;
    void LiberarPuntoGuardado(const QString& nombre) override;

    void ReservarNombre(const QString& nombre) override;
    void TiempoComando(int segundos) override;
    void TrasFallo(bool enTransaccion) override;
    bool TextoEnUtf8() const override;
    PerfilOdbc Perfil() const override;

    // The savepoint statements waiting, followed by ';', to go at the head
    // of the next statement's text, when a savepoint is among them; empty
    // otherwise (a release alone waits for the next savepoint statement or
    // the commit). They count as sent from then on.
    QString TomarPendientes();

private:
    // Savepoint statements asked for and not yet sent, separated by ';':
    // a release, and maybe a savepoint after it; empty when there are none.
    QString pendientes_;
    // True when a savepoint is among them.
    bool puntoPendiente_ = false;
    // TomarPendientes() followed by `sentencia`, as one text.
    QString ConPendientes(const QString& sentencia);
    // Every statement waiting, followed by `sentencia` when it is not
    // empty, as one text; nothing waits afterwards.
    QString Todas(const QString& sentencia = {});
    // Sends the statements waiting, on their own, when a savepoint is among
    // them.
    void EnviarPendientes();
};
