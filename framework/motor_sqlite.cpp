#include "framework/motor_sqlite.h"

#include "framework/cursor_sqlite.h"
#include "framework/error_sistema.h"
#include "framework/insercion_sqlite.h"
#include "framework/sql_error.h"

#include <QSqlDriver>
#include <sqlite3.h>

bool MotorSqlite::Reconoce(const QString& nombreMotor) {
    return nombreMotor == QLatin1String("SQLite");
}

MotorSqlite::MotorSqlite(const EnlaceConexion& conexion) : MotorDatos(conexion) {}

// Asked each time: the handle goes with the connection Qt SQL holds.
sqlite3* MotorSqlite::Manejador() const {
    const QSqlDatabase base = conexion_.Base();
    const QVariant manejador = base.driver() != nullptr ? base.driver()->handle() : QVariant();
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "sqlite3*") != 0 ||
        *static_cast<sqlite3* const*>(manejador.data()) == nullptr)
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("La base de datos no está abierta."));
    return *static_cast<sqlite3* const*>(manejador.data());
}

std::unique_ptr<Cursor> MotorSqlite::AbrirCursor(const QString& sql, const QVariantList& parametros) {
    return std::make_unique<CursorSqlite>(Manejador(), sql, parametros);
}

std::unique_ptr<Insercion> MotorSqlite::AbrirInsercion(const QString& tabla) {
    return std::make_unique<InsercionSqlite>(Manejador(), tabla);
}

void MotorSqlite::Ejecutar(const QString& sql, const QVariantList& parametros) {
    SentenciaSqlite sentencia(Manejador(), sql);
    sentencia.Enlazar(parametros);
    while (sentencia.Paso()) {
    }
}

namespace {
void EjecutarSqlite(sqlite3* manejador, const char* sql) {
    if (sqlite3_exec(manejador, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErrorDeSqlite(sqlite3_extended_errcode(manejador), sqlite3_errmsg(manejador), QString::fromUtf8(sql));
}
}  // namespace

void MotorSqlite::IniciarTransaccion() {
    // The write lock is taken at the beginning, waiting for another writer
    // as long as the command time-out allows. Taken later, at the first
    // write, a reader that wants to write cannot wait for the other writer
    // (both would wait for each other) and fails at once.
    EjecutarSqlite(Manejador(), "BEGIN IMMEDIATE");
}

void MotorSqlite::ConfirmarTransaccion() {
    sqlite3* manejador = Manejador();
    try {
        EjecutarSqlite(manejador, "COMMIT");
    } catch (const ErrorSistema& error) {
        // A commit refused while another program reads the file leaves the
        // transaction open: it can be tried again.
        if (sqlite3_get_autocommit(manejador) == 0) throw;
        throw TransaccionPerdida::Por(error);
    }
}

void MotorSqlite::DeshacerTransaccion() {
    sqlite3* manejador = Manejador();
    if (sqlite3_get_autocommit(manejador) == 0) EjecutarSqlite(manejador, "ROLLBACK");
}

bool MotorSqlite::TransaccionAbierta() const {
    return sqlite3_get_autocommit(Manejador()) == 0;
}

void MotorSqlite::TiempoComando(int segundos) {
    sqlite3_busy_timeout(Manejador(), segundos * 1000);
}

QString MotorSqlite::NombreAlmacenado(const QString& tabla) {
    // The engine itself matches names without regard to ASCII case.
    CursorSqlite nombres(Manejador(),
                         QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                        "AND name = ?1 COLLATE NOCASE ORDER BY name = ?1 DESC"),
                         {tabla});
    return nombres.Siguiente() ? nombres.Valor(0).toString() : QString();
}
