#include "framework/motor_mariadb.h"

#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace {
// The lock that holds one interface name. Names that the default collation
// takes as equal ('ventas', 'VENTAS', 'VÉNTAS') share it, as they share a
// row of the header table. The name of a lock is at most 64 characters.
const QString LockDelNombre = QStringLiteral(
    "CONCAT('utlinterf.', MD5(WEIGHT_STRING(CONVERT(? USING utf8mb4) COLLATE utf8mb4_general_ci)))");

// A read that locks the rows it reads, and so may wait for another
// session's lock; any other read waits for none.
bool LeeBloqueando(const QString& sql) {
    static const QRegularExpression bloqueo(QStringLiteral("\\bFOR\\s+(UPDATE|SHARE)\\b|\\bLOCK\\s+IN\\s+SHARE\\s+MODE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return bloqueo.match(sql).hasMatch();
}
}  // namespace

bool MotorMariaDb::Reconoce(const QString& nombreMotor) {
    return nombreMotor.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive) ||
           nombreMotor.contains(QLatin1String("MySQL"), Qt::CaseInsensitive);
}

QString MotorMariaDb::OpcionesConexion() {
    return QStringLiteral(";CHARSET=utf8mb4");
}

MotorMariaDb::MotorMariaDb(const EnlaceConexion& conexion) : MotorOdbc(conexion) {}

PerfilOdbc MotorMariaDb::Perfil() const {
    PerfilOdbc perfil;
    // Four times the generic arrays: a quarter of the round trips, a few
    // hundred KiB more per table being copied.
    perfil.filasPorArray = 4000;
    perfil.prepararUnaVez = true;
    perfil.arrayIndivisible = true;
    // Its SQLSetPos leaves SQLGetData on the block's first row: a long value
    // of a later row would be read from that one. Its static cursor (the
    // result is in the client's memory anyway) fetches that row again as
    // the first of a block.
    perfil.posicionaEnBloque = false;
    return perfil;
}

// The held name is let go once the transaction has ended, whether the
// server took the commit or rollback or not.
void MotorMariaDb::ConfirmarTransaccion() {
    const auto soltar = qScopeGuard([this] { SoltarNombre(); });
    MotorOdbc::ConfirmarTransaccion();
}

void MotorMariaDb::DeshacerTransaccion() {
    const auto soltar = qScopeGuard([this] { SoltarNombre(); });
    MotorOdbc::DeshacerTransaccion();
}

void MotorMariaDb::ReservarNombre(const QString& nombre) {
    // GET_LOCK waits at most the command time-out; it answers 1 once the
    // lock is held, 0 when the wait ran out.
    const std::unique_ptr<Cursor> cursor = AbrirCursor(
        QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(LockDelNombre).arg(std::max(conexion_.TiempoComando(), 0)),
        {nombre});
    const bool retenido = cursor->Siguiente() && cursor->Valor(0).toInt() == 1;
    if (!retenido)
        throw ErrorSistema(NumeroError::BaseDatos,
                           QStringLiteral("Otra copia a la Interface «%1» sigue en curso; se agotó la espera.")
                               .arg(nombre));
    nombreRetenido_ = true;
}

void MotorMariaDb::SoltarNombre() {
    if (!nombreRetenido_) return;
    nombreRetenido_ = false;
    try {
        MotorOdbc::Ejecutar(QStringLiteral("DO RELEASE_ALL_LOCKS()"), {});
    } catch (const ErrorSistema&) {
        // A lock of a session that has gone away is gone with it.
    }
}

void MotorMariaDb::TiempoComando(int segundos) {
    tiempoPendiente_ = std::max(segundos, 1);
}

void MotorMariaDb::PonerTiempoComando() {
    if (!tiempoPendiente_) return;
    // A statement waits for a row lock up to innodb_lock_wait_timeout
    // (50 s unless the server says otherwise), then fails alone.
    MotorOdbc::Ejecutar(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(*tiempoPendiente_), {});
    tiempoPendiente_.reset();
}

std::unique_ptr<Cursor> MotorMariaDb::AbrirCursor(const QString& sql, const QVariantList& parametros) {
    if (LeeBloqueando(sql)) PonerTiempoComando();
    return MotorOdbc::AbrirCursor(sql, parametros);
}

std::unique_ptr<Insercion> MotorMariaDb::AbrirInsercion(const QString& tabla) {
    PonerTiempoComando();
    return MotorOdbc::AbrirInsercion(tabla);
}

void MotorMariaDb::Ejecutar(const QString& sql, const QVariantList& parametros) {
    PonerTiempoComando();
    MotorOdbc::Ejecutar(sql, parametros);
}

void MotorMariaDb::IniciarTransaccion() {
    PonerTiempoComando();
    MotorOdbc::IniciarTransaccion();
}
