#include "framework/motor_postgres.h"

#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/insercion_postgres.h"
#include "framework/perfil_odbc_postgres.h"

#include <QSqlQuery>
#include <utility>

bool MotorPostgres::Reconoce(const QString& nombreMotor) {
    return nombreMotor.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
}

// psqlODBC's rollback level, a setting of the data source, decides what a
// failed statement does to the transaction: at level 2 the driver wraps
// every statement in a savepoint of its own, and releasing that releases
// the program's savepoints too; at level 1 it silently rolls back the whole
// transaction. The program guards its statements with savepoints of its
// own, so it asks the driver for level 0, which leaves them alone. Values
// travel apart from the statement text (the server's own parameters), so a
// batch of rows is neither escaped by the driver nor scanned by the
// server's parser. The program runs every statement directly: the driver
// names a plan only for a prepared statement, and a named plan is dropped
// only while the transaction is sound; one left behind by a failure
// collides with a later one.
//
// Where the data source streams results (UseDeclareFetch=1), each fetch of
// the driver is a round trip to the server: the program asks for blocks of
// 2,000 rows, a megabyte or two of the driver's memory per open read, so
// that a large read costs few round trips over a slow network. A data
// source that loads results whole is left as it is.
QString MotorPostgres::OpcionesConexion() {
    return QStringLiteral(";Protocol=7.4-0;UseServerSidePrepare=1;Fetch=%1").arg(FilasPorRondaPostgres);
}

MotorPostgres::MotorPostgres(const EnlaceConexion& conexion) : MotorOdbc(conexion) {}

std::unique_ptr<Insercion> MotorPostgres::AbrirInsercion(const QString& tabla) {
    return std::make_unique<InsercionPostgres>(conexion_, tabla);
}

void MotorPostgres::IniciarTransaccion() {
    liberacionPendiente_.clear();
    MotorOdbc::IniciarTransaccion();
}

// A release still pending goes before the commit: at rollback level 0 the
// driver reports the commit of a transaction the server has already
// undone as a success, and the release is what tells it.
void MotorPostgres::ConfirmarTransaccion() {
    if (!liberacionPendiente_.isEmpty()) {
        try {
            Ejecutar(std::exchange(liberacionPendiente_, QString()), {});
        } catch (const ErrorSistema& error) {
            // The server keeps the spoilt transaction open until it is
            // rolled back; it is ended here, as a refused commit is.
            try {
                MotorOdbc::DeshacerTransaccion();
            } catch (const ErrorSistema&) {
                // A connection gone takes the transaction with it.
            }
            throw TransaccionPerdida::Por(error);
        }
    }
    MotorOdbc::ConfirmarTransaccion();
}

// A rollback drops every savepoint, a pending release's too.
void MotorPostgres::DeshacerTransaccion() {
    liberacionPendiente_.clear();
    MotorOdbc::DeshacerTransaccion();
}

QString MotorPostgres::ConLiberacionPendiente(const QString& sentencia) {
    QString texto = liberacionPendiente_.isEmpty() ? sentencia : liberacionPendiente_ + u';' + sentencia;
    liberacionPendiente_.clear();
    return texto;
}

// Until the next savepoint statement the released savepoint stays on the
// server. Nothing that runs meanwhile can tell: a later savepoint is rolled
// back to on its own, and a failure outside every savepoint spoils the
// transaction with or without it. A release the program waits for (the
// transaction's own, before the commit, which tells whether the transaction
// still stands) finds the pending one and goes at once, with it.
void MotorPostgres::PonerPuntoGuardado(const QString& nombre) {
    Ejecutar(ConLiberacionPendiente(QStringLiteral("SAVEPOINT ") + nombre), {});
}

void MotorPostgres::VolverAPuntoGuardado(const QString& nombre) {
    Ejecutar(ConLiberacionPendiente(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre), {});
}

void MotorPostgres::LiberarPuntoGuardado(const QString& nombre) {
    const QString liberacion = QStringLiteral("RELEASE SAVEPOINT ") + nombre;
    if (liberacionPendiente_.isEmpty()) {
        liberacionPendiente_ = liberacion;
        return;
    }
    Ejecutar(ConLiberacionPendiente(liberacion), {});
}

void MotorPostgres::ReservarNombre(const QString& nombre) {
    // Two programs copying to the same name wait for each other here, so the
    // second one sees the first one's interface once it is committed.
    Ejecutar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(LOWER(?)))"), {nombre});
}

void MotorPostgres::TiempoComando(int segundos) {
    Ejecutar(QStringLiteral("SET statement_timeout = %1").arg(qint64(segundos) * 1000), {});
}

void MotorPostgres::TrasFallo(bool enTransaccion) {
    // Outside the program's own transaction psqlODBC still runs queries
    // inside transactions of its own (its cursors need one); after a failure
    // that transaction refuses every later statement until it is rolled
    // back. The driver's own rollback call does not reach the server here,
    // since the program has no transaction open; the statement does. At
    // worst the server answers that there was nothing to undo.
    if (enTransaccion) return;
    QSqlQuery(conexion_.Base()).exec(QStringLiteral("ROLLBACK"));
}

bool MotorPostgres::TextoEnUtf8() const {
    // Asked at connection time, while no transaction is open that a refusal
    // could spoil. psqlODBC streams a SELECT through a cursor of its own
    // (three round trips to the server); SHOW it runs as it is, in one.
    QSqlQuery consulta(conexion_.Base());
    if (consulta.exec(QStringLiteral("SHOW client_encoding")) && consulta.next())
        return consulta.value(0).toString().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    QSqlQuery(conexion_.Base()).exec(QStringLiteral("ROLLBACK"));
    return false;  // the driver's conversion, then
}

PerfilOdbc MotorPostgres::Perfil() const {
    return PerfilOdbcPostgres(conexion_.TextoEnUtf8());
}
