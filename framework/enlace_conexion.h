#pragma once

#include "framework/perfil_odbc.h"

#include <QSqlDatabase>

class MotorDatos;

// What an engine and the readers and writers it opens need of the
// connection they serve: the Qt SQL connection (and so its native handle),
// how values travel to and from its driver, the command time-out, and the
// putting right after a failed statement. The program's connection
// (Conexion) is one; the engine knows it only through this, so that the
// connection, its engine and the engine's cursors do not depend on each
// other in a circle.
class EnlaceConexion {
public:
    virtual QSqlDatabase Base() const = 0;
    // The connection's engine, for what it does its own way (savepoints).
    virtual MotorDatos& Motor() const = 0;
    // True while the program's own transaction is open (Conexion::EnTransaccion).
    virtual bool EnTransaccion() const = 0;
    // See MotorDatos::TextoEnUtf8. Asked of the engine once.
    virtual bool TextoEnUtf8() const = 0;
    // How values go to and from the ODBC driver (MotorDatos::Perfil).
    virtual PerfilOdbc Perfil() const = 0;
    // Seconds a statement may wait (Conexion::TiempoComando).
    virtual int TiempoComando() const = 0;
    // To be called after a statement failed (MotorDatos::TrasFallo).
    virtual void TrasFallo() const = 0;

protected:
    EnlaceConexion() = default;
    ~EnlaceConexion() = default;
    EnlaceConexion(const EnlaceConexion&) = default;
    EnlaceConexion& operator=(const EnlaceConexion&) = default;
};
