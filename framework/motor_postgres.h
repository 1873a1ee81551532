#pragma once

#include "framework/motor_odbc.h"

// PostgreSQL through psqlODBC.
class MotorPostgres : public MotorOdbc {
public:
    static bool Reconoce(const QString& nombreMotor);
    // What the program asks of psqlODBC beyond the data source's settings.
    static QString OpcionesConexion();

    explicit MotorPostgres(const EnlaceConexion& conexion);

    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) override;

    // A failed statement spoils the whole transaction unless it ran under a
    // savepoint.
    bool NecesitaPuntosGuardado() const override { return true; }
    bool AdmitePuntosGuardado() const override { return true; }

    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;

    // A released savepoint goes to the server with the next savepoint
    // statement, in one round trip: the copy sets and releases one around
    // each batch of rows.
    void PonerPuntoGuardado(const QString& nombre) override;
    void VolverAPuntoGuardado(const QString& nombre) override;
    void LiberarPuntoGuardado(const QString& nombre) override;

    void ReservarNombre(const QString& nombre) override;
    void TiempoComando(int segundos) override;
    void TrasFallo(bool enTransaccion) override;
    bool TextoEnUtf8() const override;
    PerfilOdbc Perfil() const override;

private:
    // "RELEASE SAVEPOINT" of the savepoint released last, not yet sent; empty
    // when there is none.
    QString liberacionPendiente_;
    // The pending release, if any, followed by `sentencia`, as one text.
    QString ConLiberacionPendiente(const QString& sentencia);
};
