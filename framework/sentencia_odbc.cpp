#include "framework/sentencia_odbc.h"

#include <string>

#include "framework/enlace_conexion.h"
#include "framework/error_sistema.h"
#include "framework/odbc_api.h"
#include "framework/sql_error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <type_traits>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text is bound as UTF-16");
static_assert(std::is_same_v<SQLRETURN, short>, "the driver's answers are handed on as they are");

namespace {
void* ManejadorDeDriver(const QSqlDriver* driver) {
    if (driver == nullptr || !driver->isOpen()) return nullptr;
    const QVariant manejador = driver->handle();
    if (!manejador.isValid() || manejador.metaType().sizeOf() != int(sizeof(SQLHDBC))) return nullptr;
    const QByteArray tipo(manejador.typeName());
    if (tipo != "SQLHANDLE" && tipo != "void*") return nullptr;
    return *static_cast<const SQLHDBC*>(manejador.constData());
}
}  // namespace

namespace {
// The text followed by two NULs. MariaDB's connector takes a UTF-16 unit
// whose low byte is 0xD8-0xDB (Ø Ù Ú Û, 付) for the first half of a
// surrogate pair, so that at the end of a text it steps over a single NUL
// and measures the text on into memory that is not the text's.
std::u16string TextoTerminado(const QString& sql) {
    std::u16string texto(reinterpret_cast<const char16_t*>(sql.utf16()), static_cast<std::size_t>(sql.size()));
    texto.push_back(u'\0');
    return texto;  // and the string's own NUL after it
}

SQLWCHAR* Unidades(std::u16string& texto) {
    return reinterpret_cast<SQLWCHAR*>(texto.data());
}
}  // namespace

short EjecutarTextoOdbc(void* sentencia, const QString& sql) {
    std::u16string texto = TextoTerminado(sql);
    return SQLExecDirectW(sentencia, Unidades(texto), SQL_NTS);
}

short PrepararTextoOdbc(void* sentencia, const QString& sql) {
    std::u16string texto = TextoTerminado(sql);
    return SQLPrepareW(sentencia, Unidades(texto), SQL_NTS);
}

void* ManejadorOdbc(const QSqlDatabase& base) {
    if (!base.driverName().startsWith(QLatin1String("QODBC"))) return nullptr;
    return ManejadorDeDriver(base.driver());
}

SentenciaOdbc::SentenciaOdbc(const QSqlDatabase& base, const QString& sql)
    : driver_(base.driver()), conexion_(ManejadorOdbc(base)) {
    if (conexion_ == nullptr)
        throw ErrorSistema(NumeroError::BaseDatos, QStringLiteral("No hay una conexión ODBC abierta."), sql);
    SQLHSTMT sentencia = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conexion_, &sentencia)))
        throw ErrorDeOdbc(SQL_HANDLE_DBC, conexion_, sql);
    sentencia_ = sentencia;
}

SentenciaOdbc::~SentenciaOdbc() {
    if (sentencia_ == nullptr || ManejadorDeDriver(driver_.data()) != conexion_) return;
    // A destructor has nobody to report a refusal to; the handle goes
    // either way.
    SQLFreeStmt(sentencia_, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, sentencia_);
}

namespace {

// Runs `sql` with its one parameter bound to `bytes` bytes at `datos`, of the
// C type `tipoC`, as the SQL type `tipoSql` of `tamano` characters.
void EjecutarConUnParametro(const EnlaceConexion& conexion, const QString& sql, const QString& previas,
                            SQLSMALLINT tipoC, SQLSMALLINT tipoSql, void* datos, SQLLEN bytes, SQLULEN tamano) {
    SentenciaOdbc sentencia(conexion.Base(), sql);
    const auto fallo = [&] {
        const ErrorSistema error = ErrorDeOdbc(SQL_HANDLE_STMT, sentencia.Manejador(), sql);
        conexion.TrasFallo();
        return error;
    };
    SQLLEN largo = bytes;
    if (!SQL_SUCCEEDED(SQLBindParameter(sentencia.Manejador(), 1, SQL_PARAM_INPUT, tipoC, tipoSql,
                                        std::max<SQLULEN>(tamano, 1), 0, datos, bytes, &largo)))
        throw fallo();
    const SQLRETURN r = EjecutarTextoOdbc(sentencia.Manejador(), previas.isEmpty() ? sql : previas + sql);
    // No data: a statement that changed no rows.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) throw fallo();
}

}  // namespace

void EjecutarConTexto(const EnlaceConexion& conexion, const QString& sql, std::u16string_view texto,
                      const QString& previas) {
    EjecutarConUnParametro(conexion, sql, previas, SQL_C_WCHAR, SQL_WLONGVARCHAR, const_cast<char16_t*>(texto.data()),
                           SQLLEN(texto.size() * sizeof(SQLWCHAR)), texto.size());
}

void EjecutarConTextoUtf8(const EnlaceConexion& conexion, const QString& sql, std::string_view texto,
                          const QString& previas) {
    // Bytes bound as binary to a text parameter go to the server as they
    // are, with no conversion by the driver (psqlODBC).
    EjecutarConUnParametro(conexion, sql, previas, SQL_C_BINARY, SQL_LONGVARCHAR, const_cast<char*>(texto.data()),
                           SQLLEN(texto.size()), texto.size());
}
