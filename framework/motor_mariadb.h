#pragma once

#include "framework/motor_odbc.h"

#include <optional>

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

    // Each sets the session's lock wait first, where it is still to be set.
    std::unique_ptr<Cursor> AbrirCursor(const QString& sql, const QVariantList& parametros) override;
    std::unique_ptr<Insercion> AbrirInsercion(const QString& tabla) override;
    void Ejecutar(const QString& sql, const QVariantList& parametros) override;
    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void DeshacerTransaccion() override;

    void ReservarNombre(const QString& nombre) override;
    // Kept until the first statement that may wait for a row lock: a
    // session that only reads (the list of interfaces at start-up) spends
    // no round trip on it.
    void TiempoComando(int segundos) override;

private:
    void SoltarNombre();
    void PonerTiempoComando();

    bool nombreRetenido_ = false;
    std::optional<int> tiempoPendiente_;
};
