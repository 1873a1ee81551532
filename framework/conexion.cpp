#include "framework/conexion.h"

#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/sql_error.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

Conexion::Conexion(QString nombreConexion) : nombre_(std::move(nombreConexion)) {}

QSqlDatabase Conexion::Base() const {
    return QSqlDatabase::database(nombre_, false);
}

bool Conexion::EsSqlite() const {
    return Base().driverName() == QLatin1String("QSQLITE");
}

bool Conexion::EsPostgreSql() const {
    const QSqlDatabase base = Base();
    return base.driver() != nullptr && base.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

bool Conexion::TextoEnUtf8() const {
    if (!textoEnUtf8_) {
        bool utf8 = false;
        if (EsPostgreSql()) {
            QSqlQuery consulta(Base());
            if (consulta.exec(QStringLiteral("SELECT pg_client_encoding()")) && consulta.next())
                utf8 = consulta.value(0).toString().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
            else
                TrasFallo();  // the driver's conversion, then
        }
        textoEnUtf8_ = utf8;
    }
    return *textoEnUtf8_;
}

sqlite3* Conexion::ManejadorSqlite() const {
    if (!EsSqlite()) return nullptr;
    const QVariant manejador = Base().driver()->handle();
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(manejador.data());
}

bool Conexion::TransaccionAbierta() const {
    if (sqlite3* manejador = ManejadorSqlite()) return sqlite3_get_autocommit(manejador) == 0;
    return true;
}

namespace {
void EjecutarSqlite(sqlite3* manejador, const char* sql) {
    if (sqlite3_exec(manejador, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErrorDeSqlite(sqlite3_extended_errcode(manejador), sqlite3_errmsg(manejador), QString::fromUtf8(sql));
}
}  // namespace

void Conexion::IniciarTransaccion() {
    // The embedded engine takes the write lock at the beginning, waiting for
    // another writer as long as the command time-out allows. Taken later,
    // at the first write, a reader that wants to write cannot wait for the
    // other writer (both would wait for each other) and fails at once.
    if (sqlite3* manejador = ManejadorSqlite()) {
        EjecutarSqlite(manejador, "BEGIN IMMEDIATE");
    } else {
        QSqlDatabase base = Base();
        if (!base.transaction()) throw ErrorDeSql(base.lastError(), QStringLiteral("BEGIN TRANSACTION"));
    }
    enTransaccion_ = true;
}

void Conexion::ConfirmarTransaccion() {
    if (sqlite3* manejador = ManejadorSqlite()) {
        try {
            EjecutarSqlite(manejador, "COMMIT");
        } catch (const ErrorSistema& error) {
            // A commit refused while another program reads the file leaves
            // the transaction open: it can be tried again.
            if (sqlite3_get_autocommit(manejador) == 0) throw;
            enTransaccion_ = false;
            throw TransaccionPerdida::Por(error);
        }
        enTransaccion_ = false;
        return;
    }
    enTransaccion_ = false;
    QSqlDatabase base = Base();
    // The server ends a transaction whose commit it refuses: nothing of it
    // is stored, and a second commit would store nothing either.
    if (!base.commit()) throw TransaccionPerdida::Por(ErrorDeSql(base.lastError(), QStringLiteral("COMMIT")));
}

void Conexion::DeshacerTransaccion() {
    enTransaccion_ = false;
    if (sqlite3* manejador = ManejadorSqlite()) {
        if (sqlite3_get_autocommit(manejador) == 0) EjecutarSqlite(manejador, "ROLLBACK");
        return;
    }
    QSqlDatabase base = Base();
    if (!base.rollback()) throw ErrorDeSql(base.lastError(), QStringLiteral("ROLLBACK"));
}

void Conexion::ReservarNombre(const QString& nombre) {
    // Two programs copying to the same name wait for each other here, so the
    // second one sees the first one's interface once it is committed. The
    // embedded engine has already serialised writers at the beginning.
    if (EsPostgreSql())
        Ejecutar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(LOWER(?)))"), {nombre});
}

void Conexion::TiempoComando(int segundos) {
    tiempoComando_ = segundos;
    if (sqlite3* manejador = ManejadorSqlite()) {
        sqlite3_busy_timeout(manejador, segundos * 1000);
    } else if (EsPostgreSql()) {
        Ejecutar(QStringLiteral("SET statement_timeout = %1").arg(qint64(segundos) * 1000));
    }
}

void Conexion::Ejecutar(const QString& sql, const QVariantList& parametros) const {
    // On PostgreSQL every statement runs at once, never prepared: a plan the
    // driver prepares under a name is dropped only while the transaction is
    // sound, and one left behind by a failure collides with a later one.
    if (EsPostgreSql() && CursorOdbc::Admite(*this)) {
        CursorOdbc(*this, sql, parametros);
        return;
    }
    QSqlQuery consulta(Base());
    bool hecho = consulta.prepare(sql);
    if (hecho) {
        for (const QVariant& valor : parametros) consulta.addBindValue(valor);
        hecho = consulta.exec();
    }
    if (!hecho) {
        const ErrorSistema error = ErrorDeSql(consulta.lastError(), sql);
        TrasFallo();
        throw error;
    }
}

void Conexion::TrasFallo() const {
    if (enTransaccion_ || !EsPostgreSql()) return;
    // The driver's own rollback call does not reach the server here, since
    // the program has no transaction open; the statement does. At worst the
    // server answers that there was nothing to undo.
    QSqlQuery(Base()).exec(QStringLiteral("ROLLBACK"));
}
