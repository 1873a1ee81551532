#include "framework/conexion.h"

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

void Conexion::IniciarTransaccion() {
    QSqlDatabase base = Base();
    if (!base.transaction()) throw ErrorDeSql(base.lastError(), QStringLiteral("BEGIN TRANSACTION"));
}

void Conexion::ConfirmarTransaccion() {
    QSqlDatabase base = Base();
    if (!base.commit()) throw ErrorDeSql(base.lastError(), QStringLiteral("COMMIT"));
}

void Conexion::DeshacerTransaccion() {
    QSqlDatabase base = Base();
    if (!base.rollback()) throw ErrorDeSql(base.lastError(), QStringLiteral("ROLLBACK"));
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
    QSqlQuery consulta(Base());
    if (!consulta.prepare(sql)) throw ErrorDeSql(consulta.lastError(), sql);
    for (const QVariant& valor : parametros) consulta.addBindValue(valor);
    if (!consulta.exec()) throw ErrorDeSql(consulta.lastError(), sql);
}
