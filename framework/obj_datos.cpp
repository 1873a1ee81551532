#include "framework/obj_datos.h"

#include "framework/cadena_odbc.h"
#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"
#include "framework/motor_odbc.h"
#include "framework/motores.h"
#include "framework/recordset.h"
#include "framework/sql_error.h"
#include "framework/texto.h"
#include "framework/unico.h"

#include <QFileInfo>
#include <QSqlDatabase>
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
    conexionPerdida_ = false;
    motivo_.clear();
    try {
        if (NombraArchivoSqlite(baseDatos_))
            ConectarSqlite();
        else
            ConectarOdbc();
        conexion_ = std::make_unique<Conexion>(NombreConexion);
        // Asked now, while no transaction is open that a refusal could spoil.
        conexion_->TextoEnUtf8();
        if (tiempoComando_) conexion_->TiempoComando(*tiempoComando_);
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
    // The engine of the server reached may want options of its own. The
    // data source's driver tells them before connecting, so that one
    // connection is opened, not two; should the server turn out to be
    // another engine's, the connection is opened again with that one's.
    const QString previstas = OpcionesConexionPrevistas(DriverDeOrigenOdbc(baseDatos_.trimmed()));
    AbrirOdbc(base, cadena + previstas);
    const QString opciones = OpcionesConexionMotor(base);
    if (opciones != previstas) {
        base.close();
        AbrirOdbc(base, cadena + opciones);
    }
}

Conexion& ClsDatos::ConexionAbierta() {
    if (!HayConexion())
        throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("No hay conexión abierta con la base de datos."));
    return *conexion_;
}

void ClsDatos::TiempoComando(int segundos) {
    ConexionAbierta().TiempoComando(segundos);
    tiempoComando_ = segundos;
}

void ClsDatos::Reconectar() {
    Conectar(false, 3);
    conexionPerdida_ = !HayConexion();
    if (conexionPerdida_)
        throw ErrorSistema(NumeroError::BaseDatos,
                           QStringLiteral("Se perdió la conexión con la base de datos y no se pudo abrir de nuevo: %1")
                               .arg(motivo_));
}

template <typename Operacion>
auto ClsDatos::ConReconexion(Operacion operacion) {
    if (!HayConexion() && conexionPerdida_) Reconectar();
    Conexion* conexion = &ConexionAbierta();
    try {
        return operacion(*conexion);
    } catch (const ErrorSistema&) {
        // A server that went away and came back while the program waited:
        // the first statement after it finds the connection broken. Outside
        // a transaction nothing is lost by opening it again, once, and
        // running the statement there; inside one, the transaction is gone
        // with the connection and the failure stands.
        if (conexion->EnTransaccion() || !conexion->Caida()) throw;
    }
    Reconectar();
    return operacion(ConexionAbierta());
}

void ClsDatos::AbrirRecordset(Recordset& rs, const QString& fuente, int /*tipoCursor*/, int /*tipoBloqueo*/,
                              int /*opciones*/, const QVariantList& parametros) {
    ConReconexion([&](Conexion& conexion) {
        if (EsNombreDeTabla(fuente))
            rs.AbrirTabla(conexion.AbrirInsercion(conexion.NombreTabla(QuitarEspacios(fuente))));
        else
            rs.AbrirLectura(conexion.AbrirCursor(fuente, parametros));
    });
}

void ClsDatos::CerrarRecordset(Recordset& rs) {
    rs.Cerrar();
}

void ClsDatos::EjecutarSQL(const QString& sql, const QVariantList& parametros) {
    ConReconexion([&](Conexion& conexion) { conexion.Ejecutar(sql, parametros); });
}

bool ClsDatos::ExisteRegistro(const QString& tabla, const QVariant& valor, const QString& columna, int tipo,
                              const QString& condicion) {
    return ConReconexion([&](Conexion& conexion) {
        const bool esTexto = tipo == Ado::TipoTexto;
        const QString nombreTabla = conexion.NombreTabla(tabla);
        QString sql = esTexto ? QStringLiteral("SELECT 1 FROM %1 WHERE LTRIM(RTRIM(%2)) = ?").arg(nombreTabla, columna)
                              : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(nombreTabla, columna);
        if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion);
        const QVariant buscado = esTexto ? QVariant(QuitarEspacios(valor.toString())) : valor;
        return conexion.AbrirCursor(sql, {buscado})->Siguiente();
    });
}

QString ClsDatos::NombreTabla(const QString& tabla) {
    return ConReconexion([&](Conexion& conexion) { return conexion.NombreTabla(tabla); });
}

QString ClsDatos::EnlaceConsultas() const {
    if (!HayConexion()) return {};
    return QStringLiteral("%1|%2").arg(conexion_->Base().driverName(), baseDatos_);
}
