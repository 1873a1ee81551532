/*
 * The generic ODBC engine. Cursors, inserts and one-off statements are built on CursorOdbc and
 * InsercionOdbc with this engine's Perfil(), and transactions go through QSqlDatabase. Catalog
 * lookups and the connection's state use raw ODBC calls on the handle that ManejadorOdbc returns.
 * Free functions ask for the DBMS name of an open connection and for the driver of a DSN.
 * NombreAlmacenado tries several spellings of a table name in turn, each through BuscarEnCatalogo,
 * which runs SQLTables and keeps the row whose name matches.
 */
#include "framework/motor_odbc.h"

#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/insercion_odbc.h"
#include "framework/sentencia_odbc.h"
#include "framework/sql_error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace {
// A text the driver hands over through SQLGetInfo or SQLGetConnectAttr, in
// the driver manager's narrow form.
QString TextoNarrow(const std::vector<SQLCHAR>& buffer, SQLINTEGER largo) {
    // A negative length counts as zero. A reported length past the buffer is cut to its size less
    // the terminator: with a buffer of 256 and a length of 300, 255 bytes are read.
    const auto bytes = std::min<std::size_t>(std::size_t(std::max<SQLINTEGER>(largo, 0)), buffer.size() - 1);
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer.data()), qsizetype(bytes));
}

QString CatalogoActual(SQLHDBC conexion) {
    std::vector<SQLCHAR> buffer(512);
    SQLINTEGER largo = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(conexion, SQL_ATTR_CURRENT_CATALOG, buffer.data(),
                                         SQLINTEGER(buffer.size()), &largo)))
        return {};
    // On failure the result is empty, and BuscarEnCatalogo then compares no catalog.
    return TextoNarrow(buffer, largo);
}

// One text column of the current row of a catalog result; empty when Null.
QString ColumnaTexto(SQLHSTMT sentencia, SQLUSMALLINT columna) {
    std::vector<SQLCHAR> buffer(512);
    SQLLEN largo = 0;
    if (!SQL_SUCCEEDED(SQLGetData(sentencia, columna, SQL_C_CHAR, buffer.data(), SQLLEN(buffer.size()), &largo)) ||
        largo == SQL_NULL_DATA)
        return {};
    // The length is clamped before it is narrowed to SQLINTEGER, so a long value cannot wrap the
    // cast: a length of 1000 becomes 511.
    return TextoNarrow(buffer, SQLINTEGER(std::min<SQLLEN>(largo, SQLLEN(buffer.size()) - 1)));
}
}  // namespace

QString NombreMotorOdbc(const QSqlDatabase& base) {
    void* conexion = ManejadorOdbc(base);
    if (conexion == nullptr) return {};
    std::vector<SQLCHAR> buffer(256);
    SQLSMALLINT largo = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(conexion, SQL_DBMS_NAME, buffer.data(), SQLSMALLINT(buffer.size()), &largo)))
        return {};
    return TextoNarrow(buffer, largo);
}

QString DriverDeOrigenOdbc(const QString& dsn) {
    // Asked of the driver manager, which reads its own configuration: no
    // connection is opened.
    SQLHENV entorno = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &entorno))) return {};
    QString driver;
    // If the version cannot be set, no source is listed and the answer is empty.
    if (SQL_SUCCEEDED(SQLSetEnvAttr(entorno, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        std::vector<SQLCHAR> nombre(1024);
        std::vector<SQLCHAR> descripcion(1024);
        // The first pass asks SQL_FETCH_FIRST and later passes SQL_FETCH_NEXT. The loop ends on
        // SQL_NO_DATA or any failure, both of which fail SQL_SUCCEEDED.
        for (SQLUSMALLINT direccion = SQL_FETCH_FIRST;; direccion = SQL_FETCH_NEXT) {
            SQLSMALLINT largoNombre = 0;
            SQLSMALLINT largoDescripcion = 0;
            if (!SQL_SUCCEEDED(SQLDataSources(entorno, direccion, nombre.data(), SQLSMALLINT(nombre.size()),
                                              &largoNombre, descripcion.data(), SQLSMALLINT(descripcion.size()),
                                              &largoDescripcion)))
                break;
            // Source names are matched without regard to case, and the description of the source
            // is what is returned.
            if (TextoNarrow(nombre, largoNombre).compare(dsn, Qt::CaseInsensitive) == 0) {
                driver = TextoNarrow(descripcion, largoDescripcion);
                break;
            }
        }
    }
    // Reached on every path once the environment exists, so the handle is always freed.
    SQLFreeHandle(SQL_HANDLE_ENV, entorno);
    return driver;
}

MotorOdbc::MotorOdbc(const EnlaceConexion& conexion) : MotorDatos(conexion) {}

std::unique_ptr<Cursor> MotorOdbc::AbrirCursor(const QString& sql, const QVariantList& parametros) {
    return std::make_unique<CursorOdbc>(conexion_, sql, parametros, Perfil());
}

std::unique_ptr<Insercion> MotorOdbc::AbrirInsercion(const QString& tabla) {
    return std::make_unique<InsercionOdbc>(conexion_, tabla, Perfil());
}

void MotorOdbc::Ejecutar(const QString& sql, const QVariantList& parametros) {
    // The temporary cursor is destroyed at the end of this statement, and nothing is read from it.
    CursorOdbc(conexion_, sql, parametros, Perfil());
}

void MotorOdbc::IniciarTransaccion() {
    QSqlDatabase base = conexion_.Base();
    if (!base.transaction()) throw ErrorDeSql(base.lastError(), QStringLiteral("BEGIN TRANSACTION"));
}

void MotorOdbc::ConfirmarTransaccion() {
    QSqlDatabase base = conexion_.Base();
    // The server ends a transaction whose commit it refuses: nothing of it
    // is stored, and a second commit would store nothing either.
    if (!base.commit()) throw TransaccionPerdida::Por(ErrorDeSql(base.lastError(), QStringLiteral("COMMIT")));
}

void MotorOdbc::DeshacerTransaccion() {
    QSqlDatabase base = conexion_.Base();
    if (!base.rollback()) throw ErrorDeSql(base.lastError(), QStringLiteral("ROLLBACK"));
}

QString MotorOdbc::NombreAlmacenado(const QString& tabla) {
    // Some catalogs match names exactly (psqlODBC), others without regard to
    // case (MariaDB's). A server that folds unquoted names stores them folded
    // (PostgreSQL in lower case): that spelling is asked first.
    QStringList pedidos;
    // Values other than lower or upper, such as mixed or sensitive, add no folded spelling first.
    SQLUSMALLINT mayusculas = 0;
    void* conexion = ManejadorOdbc(conexion_.Base());
    if (conexion != nullptr &&
        SQL_SUCCEEDED(SQLGetInfo(conexion, SQL_IDENTIFIER_CASE, &mayusculas, sizeof(mayusculas), nullptr))) {
        if (mayusculas == SQL_IC_LOWER) pedidos << tabla.toLower();
        if (mayusculas == SQL_IC_UPPER) pedidos << tabla.toUpper();
    }
    // The order of attempts for tabla "Ventas" on a server that folds to lower case is ventas,
    // Ventas, VENTAS; a spelling already listed is not asked twice.
    for (const QString& otro : {tabla, tabla.toLower(), tabla.toUpper()})
        if (!pedidos.contains(otro)) pedidos << otro;
    for (const QString& pedido : pedidos) {
        const QString encontrado = BuscarEnCatalogo(pedido, tabla);
        if (!encontrado.isEmpty()) return encontrado;
    }
    return {};
}

QString MotorOdbc::BuscarEnCatalogo(const QString& patron, const QString& tabla) {
    // This text only labels errors and is not sent as SQL.
    const QString sql = QStringLiteral("SQLTables(%1)").arg(patron);
    SentenciaOdbc sentencia(conexion_.Base(), sql);
    const QString catalogo = CatalogoActual(sentencia.ManejadorConexion());
    // The name is passed as UTF-8 with an explicit byte count, so no terminator is needed.
    QByteArray nombre = patron.toUtf8();
    QByteArray tipos("TABLE,VIEW");
    // The name goes as a search pattern, where '_' stands for any character:
    // the rows are compared with the name again below.
    if (!SQL_SUCCEEDED(SQLTables(sentencia.Manejador(), nullptr, 0, nullptr, 0,
                                 reinterpret_cast<SQLCHAR*>(nombre.data()), SQLSMALLINT(nombre.size()),
                                 reinterpret_cast<SQLCHAR*>(tipos.data()), SQLSMALLINT(tipos.size()))))
        throw ErrorDeOdbc(SQL_HANDLE_STMT, sentencia.Manejador(), sql);
    QString encontrado;
    for (;;) {
        const SQLRETURN r = SQLFetch(sentencia.Manejador());
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) throw ErrorDeOdbc(SQL_HANDLE_STMT, sentencia.Manejador(), sql);
        const QString catalogoTabla = ColumnaTexto(sentencia.Manejador(), 1);
        const QString nombreTabla = ColumnaTexto(sentencia.Manejador(), 3);
        // A row from another catalog is skipped only when both catalogs are known.
        if (!catalogo.isEmpty() && !catalogoTabla.isEmpty() && catalogoTabla != catalogo) continue;
        // Because '_' in the pattern matches any character, rows are checked against the name
        // without regard to case.
        if (nombreTabla.compare(tabla, Qt::CaseInsensitive) != 0) continue;
        // An exact spelling wins at once; otherwise the first row that matches regardless of case
        // is kept. With rows "VENTAS" then "ventas" for "ventas", the result is "ventas".
        if (nombreTabla == tabla) return nombreTabla;
        if (encontrado.isEmpty()) encontrado = nombreTabla;
    }
    return encontrado;
}

bool MotorOdbc::ConexionCaida() const {
    void* conexion = ManejadorOdbc(conexion_.Base());
    // With no handle there is no connection left, so it counts as dropped.
    if (conexion == nullptr) return true;
    SQLUINTEGER caida = SQL_CD_FALSE;
    // An unreadable attribute reports the connection as alive.
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(conexion, SQL_ATTR_CONNECTION_DEAD, &caida, 0, nullptr))) return false;
    return caida == SQL_CD_TRUE;
}
