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
// of a statement on its own travel apart from its text (the server's own
// parameters); in a text of several statements (a batch of rows with its
// savepoint) the driver writes them into the text as literals. Escaping and
// scanning that literal costs the client and the server some processor
// time (next to the server, a copy that sent each savepoint on its own,
// with the array bound apart, took about a quarter less time), but it saves
// a round trip per batch, which is what counts over a LAN or a VPN (through
// a 5 ms round trip that copy took about a seventh more time, and its time
// grows with the distance). The program runs every statement directly:
// the driver names a plan only for a prepared statement, and a named plan
// is dropped only while the transaction is sound; one left behind by a
// failure collides with a later one.
//
// Where the data source streams results (UseDeclareFetch=1), each fetch of
// the driver is a round trip to the server: the program asks for blocks of
// 3,000 rows, a megabyte or two of the driver's memory per open read, so
// that a large read costs few round trips over a slow network. A data
// source that loads results whole is left as it is.
QString MotorPostgres::OpcionesConexion() {
    return QStringLiteral(";Protocol=7.4-0;UseServerSidePrepare=1;Fetch=%1").arg(FilasPorRondaPostgres);
}

MotorPostgres::MotorPostgres(const EnlaceConexion& conexion) : MotorOdbc(conexion) {}

// A cursor is declared on the server around its statement: a savepoint
// waiting goes first, on its own, so that the cursor is opened where the
// program asked.
std::unique_ptr<Cursor> MotorPostgres::AbrirCursor(const QString& sql, const QVariantList& parametros) {
    EnviarPendientes();
    return MotorOdbc::AbrirCursor(sql, parametros);
}

std::unique_ptr<Insercion> MotorPostgres::AbrirInsercion(const QString& tabla) {
    return std::make_unique<InsercionPostgres>(conexion_, *this, tabla);
}

void MotorPostgres::Ejecutar(const QString& sql, const QVariantList& parametros) {
    MotorOdbc::Ejecutar(ConPendientes(sql), parametros);
}

void MotorPostgres::IniciarTransaccion() {
    pendientes_.clear();
    puntoPendiente_ = false;
    MotorOdbc::IniciarTransaccion();
}

// What still waits goes before the commit: at rollback level 0 the driver
// reports the commit of a transaction the server has already undone as a
// success, and the pending release is what tells it.
void MotorPostgres::ConfirmarTransaccion() {
    if (!pendientes_.isEmpty()) {
        try {
            MotorOdbc::Ejecutar(Todas(), {});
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

// A rollback drops every savepoint, the ones still waiting too.
void MotorPostgres::DeshacerTransaccion() {
    pendientes_.clear();
    puntoPendiente_ = false;
    MotorOdbc::DeshacerTransaccion();
}

QString MotorPostgres::TomarPendientes() {
    return puntoPendiente_ ? Todas() + u';' : QString();
}

QString MotorPostgres::ConPendientes(const QString& sentencia) {
    return puntoPendiente_ ? Todas(sentencia) : sentencia;
}

void MotorPostgres::EnviarPendientes() {
    if (puntoPendiente_) MotorOdbc::Ejecutar(Todas(), {});
}

QString MotorPostgres::Todas(const QString& sentencia) {
    QString texto = std::exchange(pendientes_, QString());
    puntoPendiente_ = false;
    if (!sentencia.isEmpty()) texto = texto.isEmpty() ? sentencia : texto + u';' + sentencia;
    return texto;
}

// A released savepoint stays on the server until a savepoint statement of
// the program's goes (or the commit): nothing that runs meanwhile can tell,
// since a later savepoint is rolled back to on its own, and a failure
// outside every savepoint spoils the transaction with or without it; the
// release is then what tells that it is spoilt. The savepoint that follows
// a release waits in turn for the next statement and goes in its text, in
// the same round trip: the copy sets and releases one around each batch.
// The first savepoint goes at once, so that a transaction begins on a
// connection known to work. A second release waits for nobody (the
// transaction's own, before the commit, which tells whether the
// transaction still stands): it goes at once, with what was waiting.
void MotorPostgres::PonerPuntoGuardado(const QString& nombre) {
    const QString punto = QStringLiteral("SAVEPOINT ") + nombre;
    if (pendientes_.isEmpty()) {
        MotorOdbc::Ejecutar(punto, {});
        return;
    }
    pendientes_ += u';' + punto;
    puntoPendiente_ = true;
}

void MotorPostgres::VolverAPuntoGuardado(const QString& nombre) {
    MotorOdbc::Ejecutar(Todas(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre), {});
}

void MotorPostgres::LiberarPuntoGuardado(const QString& nombre) {
    const QString liberacion = QStringLiteral("RELEASE SAVEPOINT ") + nombre;
    if (pendientes_.isEmpty()) {
        pendientes_ = liberacion;
        return;
    }
    MotorOdbc::Ejecutar(Todas(liberacion), {});
}

void MotorPostgres::ReservarNombre(const QString& nombre) {
    // Two programs copying to the same name wait for each other here, so the
    // second one sees the first one's interface once it is committed. Asked
    // as VALUES rather than SELECT: psqlODBC opens and closes a cursor of its
    // own around a SELECT, two round trips to the server instead of one.
    Ejecutar(QStringLiteral("VALUES (pg_advisory_xact_lock(hashtext(LOWER(?))))"), {nombre});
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
