#include "framework/obj_datos.h"

#include "framework/cadena_odbc.h"
#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"
#include "framework/recordset.h"
#include "framework/sql_error.h"
#include "framework/texto.h"
#include "framework/unico.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

namespace {
const QString NombreConexion = QStringLiteral("utlinterf");

// A query is anything but a bare table name.
bool EsNombreDeTabla(const QString& fuente) {
    const QString limpio = QuitarEspacios(fuente);
    if (limpio.isEmpty()) return false;
    for (const QChar c : limpio)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))) return false;
    return true;
}
}  // namespace

ClsDatos& ObjDatos() {
    return Unico<ClsDatos>::Obtener();
}

ClsDatos::ClsDatos() = default;

// The program-wide instance outlives Qt SQL's own registry of connections,
// which the process's exit has already taken down: nothing to close here.
ClsDatos::~ClsDatos() = default;

bool ClsDatos::NombraArchivoSqlite(const QString& baseDatos) {
    const QString nombre = baseDatos.trimmed().toLower();
    return nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
           nombre.endsWith(QLatin1String(".db")) || nombre.endsWith(QLatin1String(".sqlite")) ||
           nombre.endsWith(QLatin1String(".sqlite3"));
}

bool ClsDatos::HayConexion() const {
    return conexion_ != nullptr && conexion_->Base().isOpen();
}

bool ClsDatos::Conectado() const {
    return HayConexion();
}

void ClsDatos::Desconectar() {
    conexion_.reset();
    if (QSqlDatabase::contains(NombreConexion)) {
        QSqlDatabase::database(NombreConexion, false).close();
        QSqlDatabase::removeDatabase(NombreConexion);
    }
}

void ClsDatos::Conectar(bool /*exclusivo*/, int /*modo*/) {
    Desconectar();
    motivo_.clear();
    try {
        if (NombraArchivoSqlite(baseDatos_))
            ConectarSqlite();
        else
            ConectarOdbc();
        conexion_ = std::make_unique<Conexion>(NombreConexion);
        // Asked now, while no transaction is open that a refusal could spoil.
        conexion_->TextoEnUtf8();
    } catch (const ErrorSistema& error) {
        motivo_ = error.Descripcion();
        Desconectar();
    }
}

void ClsDatos::ConectarSqlite() {
    const QString ruta = baseDatos_.trimmed();
    const QFileInfo archivo(ruta);
    // Opening a missing file would create an empty database in its place.
    if (!archivo.exists() || !archivo.isFile())
        throw ErrorSistema(NumeroError::ArchivoNoEncontrado,
                           QStringLiteral("No existe el archivo de base de datos «%1».").arg(ruta));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("Falta el controlador QSQLITE de Qt."));
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NombreConexion);
    base.setDatabaseName(archivo.absoluteFilePath());
    if (!base.open()) throw ErrorDeSql(base.lastError(), {});
    // The engine only reads the file at the first statement: a file that is
    // not a database is told now, not at the first query.
    Conexion(NombreConexion).Ejecutar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

namespace {
// Opens `base` on the connection string `cadena` (which begins with "DSN=").
// Qt's ODBC driver reads a name containing ".dsn" as a file data source and
// puts "DSN=" in front of a string that holds neither "DRIVER=" nor
// "SERVER="; it gets the string in the form it passes on unchanged.
void AbrirOdbc(QSqlDatabase& base, const QString& cadena) {
    if (cadena.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        throw ErrorSistema(NumeroError::BaseDatos,
                           QStringLiteral("Los datos de conexión no pueden contener el texto «.dsn»."));
    const bool pasaSinCambios = cadena.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
                                cadena.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
    base.setDatabaseName(pasaSinCambios ? cadena : cadena.mid(4));
    if (!base.open()) throw ErrorDeSql(base.lastError(), {});
}
}  // namespace

void ClsDatos::ConectarOdbc() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("Falta el controlador QODBC de Qt."));
    if (baseDatos_.trimmed().isEmpty())
        throw ErrorSistema(NumeroError::BaseDatos,
                           QStringLiteral("No se indicó el origen de datos (@DbName) al que conectarse."));
    const QString cadena = CadenaConexionOdbc(baseDatos_.trimmed(), usuario_, clave_, servidor_);
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), NombreConexion);
    base.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=20"));
    AbrirOdbc(base, cadena);

    // psqlODBC's rollback level, a setting of the data source, decides what a
    // failed statement does to the transaction: at level 2 the driver wraps
    // every statement in a savepoint of its own, and releasing that releases
    // the program's savepoints too; at level 1 it silently rolls back the
    // whole transaction. The program guards its statements with savepoints of
    // its own, so it asks the driver for level 0, which leaves them alone.
    // Values travel apart from the statement text (the server's own
    // parameters), so a batch of rows is neither escaped by the driver nor
    // scanned by the server's parser. The program runs every statement
    // directly (Conexion::Ejecutar): the driver names a plan only for a
    // prepared statement.
    if (base.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        base.close();
        AbrirOdbc(base, cadena + QStringLiteral(";Protocol=7.4-0;UseServerSidePrepare=1"));
    }
}

Conexion& ClsDatos::ConexionAbierta() {
    if (!HayConexion())
        throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("No hay conexión abierta con la base de datos."));
    return *conexion_;
}

void ClsDatos::AbrirRecordset(Recordset& rs, const QString& fuente, int /*tipoCursor*/, int /*tipoBloqueo*/,
                              int /*opciones*/, const QVariantList& parametros) {
    Conexion& conexion = ConexionAbierta();
    if (EsNombreDeTabla(fuente))
        rs.AbrirTabla(AbrirInsercion(conexion, QuitarEspacios(fuente)));
    else
        rs.AbrirLectura(AbrirCursor(conexion, fuente, parametros));
}

void ClsDatos::CerrarRecordset(Recordset& rs) {
    rs.Cerrar();
}

void ClsDatos::EjecutarSQL(const QString& sql, const QVariantList& parametros) {
    ConexionAbierta().Ejecutar(sql, parametros);
}

bool ClsDatos::ExisteRegistro(const QString& tabla, const QVariant& valor, const QString& columna, int tipo,
                              const QString& condicion) {
    const bool esTexto = tipo == Ado::TipoTexto;
    QString sql = esTexto ? QStringLiteral("SELECT 1 FROM %1 WHERE LTRIM(RTRIM(%2)) = ?").arg(tabla, columna)
                          : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, columna);
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
    const QVariant buscado = esTexto ? QVariant(QuitarEspacios(valor.toString())) : valor;
    const std::unique_ptr<Cursor> cursor = AbrirCursor(ConexionAbierta(), sql, {buscado});
    return cursor->Siguiente();
}

QString ClsDatos::EnlaceConsultas() const {
    if (!HayConexion()) return {};
    return QStringLiteral("%1|%2").arg(conexion_->Base().driverName(), baseDatos_);
}
