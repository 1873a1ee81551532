#pragma once

#include "framework/motor_datos.h"

struct sqlite3;

// The embedded engine, through its own interface on the handle of the
// connection Qt SQL opened: values keep their storage class, writers wait
// for each other from the beginning of their transactions.
class MotorSqlite : public MotorDatos {
public:
    // True for the name the connection's driver gives this engine.
    static bool Reconoce(const QString& nombreMotor);
    static QString OpcionesConexion() { return {}; }

    explicit MotorSqlite(const EnlaceConexion& conexion);

    std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros) override;
    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) override;
    void Ejecutar(const QString& sql, const QVariantList& parametros) override;

    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;
    bool TransaccionAbierta() const override;
    bool AdmitePuntosGuardado() const override { return true; }

    void TiempoComando(int segundos) override;
    QString NombreAlmacenado(const QString& tabla) override;

private:
    sqlite3* Manejador() const;
};
