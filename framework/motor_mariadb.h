#pragma once

#include "framework/motor_odbc.h"

// MariaDB (and MySQL) through MariaDB Connector/ODBC: the generic engine,
// with UTF-8 asked of the connector, savepoints, lock waits bounded by the
// command time-out, and a name held by a named lock of the session, since
// the server has none that ends with the transaction.
class MotorMariaDb : public MotorOdbc {
public:
    static bool Reconoce(const QString& nombreMotor);
    // Text in UTF-8 (CHARSET=utf8mb4): any other character set loses or
    // double-encodes characters on the way.
    static QString OpcionesConexion();

    explicit MotorMariaDb(const EnlaceConexion& conexion);

    // A failed statement undoes only itself; the transaction stays usable.
    bool AdmitePuntosGuardado() const override { return true; }
    bool TextoEnUtf8() const override { return true; }
    // Inserts prepared once per table; a refused array (one native bulk
    // operation) stores none of its rows.
    PerfilOdbc Perfil() const override;

    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;

    void ReservarNombre(const QString& nombre) override;
    void TiempoComando(int segundos) override;

private:
    void SoltarNombre();

    bool nombreRetenido_ = false;
};
