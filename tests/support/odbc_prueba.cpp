/*
 * Runs one SQL statement through the ODBC API on the native handle of an open Qt ODBC connection,
 * so the statement shares that connection's transaction. EjecutarOdbc prepares the statement and
 * binds each parameter with Enlazar into a Valor that must outlive execution. It then executes,
 * describes the result columns, fetches every row and reads each column with Leer. Any ODBC
 * failure becomes std::runtime_error with the text built by Diagnostico. The Sentencia guard frees
 * the statement handle on every way out, exceptions included.
 */
#include "support/odbc_prueba.h"

#include <QDate>
#include <QSqlDriver>
#include <deque>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace {

// Takes the native connection handle out of the driver's QVariant. The size check makes sure the
// variant holds something as large as an SQLHDBC before its bytes are read as one.
SQLHDBC ManejadorConexion(const QSqlDatabase& base) {
    // A closed database yields an invalid variant, which the check below turns into an exception.
    const QVariant manejador = base.isOpen() ? base.driver()->handle() : QVariant();
    if (!base.driverName().startsWith(QLatin1String("QODBC")) || !manejador.isValid() ||
        manejador.metaType().sizeOf() != int(sizeof(SQLHDBC)))
        throw std::runtime_error("not an open ODBC connection");
    return *static_cast<const SQLHDBC*>(manejador.constData());
}

// Gathers every diagnostic record of the handle, numbered from 1 until SQLGetDiagRec stops
// succeeding, as "[state] message" lines, and ends with the statement text so a failure shows
// which statement caused it.
std::string Diagnostico(SQLSMALLINT tipo, SQLHANDLE manejador, const QString& sql) {
    std::string texto;
    // Five SQLSTATE characters plus the terminating zero.
    SQLCHAR estado[6];
    SQLCHAR mensaje[1024];
    SQLINTEGER nativo = 0;
    SQLSMALLINT largo = 0;
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(tipo, manejador, i, estado, &nativo, mensaje, sizeof mensaje, &largo)); ++i)
        texto += "[" + std::string(reinterpret_cast<char*>(estado)) + "] " + reinterpret_cast<char*>(mensaje) + "\n";
    return texto + "statement: " + sql.toStdString();
}

// The statement handle, freed on every way out.
class Sentencia {
public:
    // No statement handle exists yet on failure, so the diagnostics are read from the connection
    // handle.
    explicit Sentencia(SQLHDBC conexion) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conexion, &manejador_)))
            throw std::runtime_error(Diagnostico(SQL_HANDLE_DBC, conexion, QStringLiteral("(allocating a statement)")));
    }
    ~Sentencia() { SQLFreeHandle(SQL_HANDLE_STMT, manejador_); }
    // Copying is deleted so exactly one object frees the handle.
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    SQLHSTMT operator*() const { return manejador_; }

private:
    SQLHSTMT manejador_ = nullptr;
};

// One bound value, alive until the statement has run.
struct Valor {
    // Data handed to the driver by pointer (text or binary). It is read only when SQLExecute runs,
    // so it must stay put until then.
    QByteArray bytes;
    // Storage for integer parameters, bound as 64-bit.
    SQLBIGINT entero = 0;
    // Length or indicator passed to the driver: byte count, or SQL_NULL_DATA for Null.
    SQLLEN largo = 0;
};

// Binds parameter `numero` (1-based) according to the variant's type, storing everything the
// driver will read in `guardado`. Null is bound as a typed Null, the integer types and bool as
// SQLBIGINT, byte arrays as varbinary, and any other type as UTF-8 text.
void Enlazar(SQLHSTMT sentencia, SQLUSMALLINT numero, const QVariant& valor, Valor& guardado, const QString& sql) {
    SQLRETURN rc;
    const int tipo = valor.metaType().id();
    // A Null byte array stays binary, so it matches a binary column. The value pointer is null and
    // only the SQL_NULL_DATA indicator carries the value.
    if (valor.isNull()) {
        guardado.largo = SQL_NULL_DATA;
        const bool binario = tipo == QMetaType::QByteArray;
        rc = SQLBindParameter(sentencia, numero, SQL_PARAM_INPUT, binario ? SQL_C_BINARY : SQL_C_CHAR,
                              binario ? SQL_VARBINARY : SQL_VARCHAR, 1, 0, nullptr, 0, &guardado.largo);
    } else if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Bool ||
               tipo == QMetaType::UInt || tipo == QMetaType::Short) {
        // Bool converts to 0 or 1 here.
        guardado.entero = valor.toLongLong();
        rc = SQLBindParameter(sentencia, numero, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &guardado.entero, 0,
                              nullptr);
    } else if (tipo == QMetaType::QByteArray) {
        guardado.bytes = valor.toByteArray();
        guardado.largo = guardado.bytes.size();
        // An empty array still declares a column size of 1, while its length indicator stays 0.
        rc = SQLBindParameter(sentencia, numero, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                              std::max<SQLULEN>(1, guardado.bytes.size()), 0, guardado.bytes.data(), 0, &guardado.largo);
    } else {
        // Dates go as yyyy-MM-dd text; every other type goes as its toString text in UTF-8.
        guardado.bytes = tipo == QMetaType::QDate ? valor.toDate().toString(Qt::ISODate).toUtf8() : valor.toString().toUtf8();
        guardado.largo = guardado.bytes.size();
        rc = SQLBindParameter(sentencia, numero, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                              std::max<SQLULEN>(1, guardado.bytes.size()), 0, guardado.bytes.data(), 0, &guardado.largo);
    }
    if (!SQL_SUCCEEDED(rc)) throw std::runtime_error(Diagnostico(SQL_HANDLE_STMT, sentencia, sql));
}

bool EsEntero(SQLSMALLINT tipo) {
    return tipo == SQL_INTEGER || tipo == SQL_SMALLINT || tipo == SQL_TINYINT || tipo == SQL_BIGINT || tipo == SQL_BIT;
}

bool EsBinario(SQLSMALLINT tipo) {
    return tipo == SQL_BINARY || tipo == SQL_VARBINARY || tipo == SQL_LONGVARBINARY;
}

// Reads the whole value of one column of the current row, in pieces.
QVariant Leer(SQLHSTMT sentencia, SQLUSMALLINT columna, SQLSMALLINT tipoSql, const QString& sql) {
    const bool binario = EsBinario(tipoSql);
    const SQLSMALLINT tipoC = binario ? SQL_C_BINARY : SQL_C_CHAR;
    // Text reads leave one byte of each chunk for the driver's terminating zero; binary reads use
    // the whole chunk.
    const int terminador = binario ? 0 : 1;
    QByteArray datos;
    char trozo[8192];
    for (;;) {
        SQLLEN largo = 0;
        // Repeated calls on the same column continue where the previous one stopped.
        const SQLRETURN rc = SQLGetData(sentencia, columna, tipoC, trozo, sizeof trozo, &largo);
        // SQL_NO_DATA follows once the last piece has been taken.
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) throw std::runtime_error(Diagnostico(SQL_HANDLE_STMT, sentencia, sql));
        if (largo == SQL_NULL_DATA)
            return binario ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(QMetaType::fromType<QString>());
        // Example: a 20000-byte text value reports 20000, so 8191 bytes are kept. The next call
        // reports 11809 and keeps another 8191. The third reports 3618, keeps it and stops.
        // SQL_NO_TOTAL is treated as a full chunk.
        const SQLLEN disponibles = SQLLEN(sizeof trozo) - terminador;
        const bool truncado = largo == SQL_NO_TOTAL || largo > disponibles;
        datos.append(trozo, truncado ? disponibles : largo);
        if (!truncado) break;
    }
    // Nothing appended leaves `datos` null, so an empty value is turned into a non-null empty
    // array, which stays distinct from the Null returned above.
    if (binario) return datos.isNull() ? QVariant(QByteArray("", 0)) : QVariant(datos);
    // Integer columns are read as text and parsed.
    if (EsEntero(tipoSql)) return QVariant(datos.toLongLong());
    // Empty text is likewise a non-null empty QString, unlike the Null case.
    return QVariant(QString::fromUtf8(datos.isNull() ? QByteArray("") : datos));
}

}  // namespace

ResultadoOdbc EjecutarOdbc(const QSqlDatabase& base, const QString& sql, const QVariantList& parametros) {
    const Sentencia sentencia(ManejadorConexion(base));
    const QByteArray texto = sql.toUtf8();
    if (!SQL_SUCCEEDED(SQLPrepare(*sentencia, reinterpret_cast<SQLCHAR*>(const_cast<char*>(texto.constData())),
                                  SQLINTEGER(texto.size()))))
        throw std::runtime_error(Diagnostico(SQL_HANDLE_STMT, *sentencia, sql));
    // One Valor per parameter, created up front and never resized, so the addresses given to
    // SQLBindParameter stay valid until SQLExecute.
    std::deque<Valor> valores(parametros.size());
    for (qsizetype i = 0; i < parametros.size(); ++i)
        Enlazar(*sentencia, SQLUSMALLINT(i + 1), parametros[i], valores[i], sql);
    const SQLRETURN rc = SQLExecute(*sentencia);
    // SQL_NO_DATA is accepted because an UPDATE or DELETE that touches no row returns it.
    if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) throw std::runtime_error(Diagnostico(SQL_HANDLE_STMT, *sentencia, sql));

    ResultadoOdbc resultado;
    SQLSMALLINT columnas = 0;
    SQLNumResultCols(*sentencia, &columnas);
    // A statement without a result set returns an empty ResultadoOdbc.
    if (columnas == 0) return resultado;
    QList<SQLSMALLINT> tipos;
    for (SQLUSMALLINT c = 1; c <= columnas; ++c) {
        SQLCHAR nombre[256];
        SQLSMALLINT largoNombre = 0, tipo = 0, decimales = 0, nulos = 0;
        SQLULEN tamano = 0;
        // The SQL type of each column decides how Leer reads it.
        SQLDescribeCol(*sentencia, c, nombre, sizeof nombre, &largoNombre, &tipo, &tamano, &decimales, &nulos);
        resultado.columnas << QString::fromUtf8(reinterpret_cast<char*>(nombre));
        tipos << tipo;
    }
    for (;;) {
        const SQLRETURN siguiente = SQLFetch(*sentencia);
        if (siguiente == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(siguiente)) throw std::runtime_error(Diagnostico(SQL_HANDLE_STMT, *sentencia, sql));
        QVariantList fila;
        // Columns are read in ascending order, as SQLGetData needs on drivers without any-order
        // support.
        for (SQLUSMALLINT c = 1; c <= columnas; ++c) fila << Leer(*sentencia, c, tipos[c - 1], sql);
        resultado.filas << fila;
    }
    // Closes the cursor before the guard frees the handle.
    SQLCloseCursor(*sentencia);
    return resultado;
}
