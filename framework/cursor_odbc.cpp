#include "framework/cursor_odbc.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/sentencia_odbc.h"
#include "framework/sql_error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text is read as UTF-16");

namespace {

// Characters of a text value that fit its place in the block; longer values
// are read again whole, on their own.
constexpr SQLULEN kCaracteresPorCelda = 256;
// Bytes a character takes at most in UTF-8, per UTF-16 unit.
constexpr SQLULEN kBytesUtf8PorCaracter = 3;
// A number written as text takes its digits plus sign, point and exponent.
constexpr SQLULEN kCaracteresNoDigitos = 8;
// Bytes of a binary value that fit its place in the block.
constexpr SQLULEN kBytesPorCelda = 512;

enum class Lectura { Entero, EnteroSinSigno, Texto, Binario, Fecha, Hora, FechaHora };

bool EsEntero(SQLSMALLINT tipoSql) {
    return tipoSql == SQL_BIT || tipoSql == SQL_TINYINT || tipoSql == SQL_SMALLINT || tipoSql == SQL_INTEGER ||
           tipoSql == SQL_BIGINT;
}

// The type Qt's ODBC driver gives a column of the SQL type `tipoSql`.
QMetaType TipoDeColumna(SQLSMALLINT tipoSql, bool sinSigno) {
    switch (tipoSql) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_REAL:
        return QMetaType(QMetaType::Float);
    case SQL_SMALLINT:
        return QMetaType(sinSigno ? QMetaType::UShort : QMetaType::Short);
    case SQL_INTEGER:
    case SQL_BIT:
        return QMetaType(sinSigno ? QMetaType::UInt : QMetaType::Int);
    case SQL_TINYINT:
        return QMetaType(QMetaType::UInt);
    case SQL_BIGINT:
        return QMetaType(sinSigno ? QMetaType::ULongLong : QMetaType::LongLong);
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_GUID:
        return QMetaType(QMetaType::QString);
    default:  // binary types, and those Qt does not know
        return QMetaType(QMetaType::QByteArray);
    }
}

// Room for `unidades` units of the declared size, or for the cell's maximum
// when the size is unknown or larger.
SQLULEN Acotado(SQLULEN unidades, SQLULEN maximo) {
    return unidades > 0 && unidades < maximo ? unidades : maximo;
}

// A Null for the database, as Qt SQL binds it: an invalid value, or a null
// string, byte array, date or time.
bool EsNulo(const QVariant& valor) {
    if (valor.isNull()) return true;
    switch (valor.metaType().id()) {
    case QMetaType::QString:
        return valor.toString().isNull();
    case QMetaType::QByteArray:
        return valor.toByteArray().isNull();
    case QMetaType::QDate:
        return valor.toDate().isNull();
    case QMetaType::QTime:
        return valor.toTime().isNull();
    case QMetaType::QDateTime:
        return valor.toDateTime().isNull();
    default:
        return false;
    }
}

template <typename T>
QByteArray Bytes(const T& valor) {
    return QByteArray(reinterpret_cast<const char*>(&valor), sizeof(T));
}

template <typename T>
T Leido(const char* celda) {
    T valor;
    std::memcpy(&valor, celda, sizeof(T));
    return valor;
}

}  // namespace

struct CursorOdbc::Estado {
    struct Columna {
        QString nombre;
        QMetaType tipo;
        Lectura lectura = Lectura::Texto;
        SQLSMALLINT tipoC = SQL_C_WCHAR;
        SQLLEN ancho = 0;                 // bytes of one row's cell
        // One cell per row of the block, left uninitialised: the driver
        // writes a row's cells before they are read, and rows a short result
        // never reaches cost no memory.
        std::unique_ptr<char[]> celdas;
        std::vector<SQLLEN> indicadores;  // per row: the value's bytes, or SQL_NULL_DATA
        QVariant largo;                   // the current row's value, when it did not fit its cell
        bool hayLargo = false;

        // A text column's cell, for `caracteres` characters: the database's
        // UTF-8 bytes where it sends text in UTF-8, UTF-16 converted by the
        // driver otherwise.
        void AnchoDeTexto(SQLULEN caracteres, bool utf8) {
            lectura = Lectura::Texto;
            if (utf8) {
                tipoC = SQL_C_BINARY;
                ancho = SQLLEN(caracteres * kBytesUtf8PorCaracter);
            } else {
                tipoC = SQL_C_WCHAR;
                ancho = SQLLEN((caracteres + 1) * sizeof(SQLWCHAR));
            }
        }

        // Text read as the database's UTF-8 bytes, not converted by the driver.
        bool TextoUtf8() const { return lectura == Lectura::Texto && tipoC == SQL_C_BINARY; }

        // True when the current row's value did not fit its cell.
        bool Cortado(SQLLEN indicador) const {
            if (lectura != Lectura::Texto && lectura != Lectura::Binario) return false;
            // The driver ends text it converts with a zero of its own.
            const SQLLEN cabe = ancho - (tipoC == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : 0);
            return indicador == SQL_NO_TOTAL || indicador > cabe;
        }
    };
    struct Parametro {
        QByteArray datos;
        SQLLEN indicador = 0;
    };

    std::vector<Parametro> parametros;
    std::vector<Columna> columnas;
    std::vector<SQLUSMALLINT> estadoFilas;
    SQLULEN filasPorBloque = 1;
    SQLULEN filasObtenidas = 0;
    SQLULEN fila = 0;  // the current row within the block
    bool enFila = false;
    bool agotado = false;
    bool textoUtf8 = false;  // text columns are read as the database's UTF-8 bytes
    // Declared last, so that the statement goes before the buffers bound to it.
    std::unique_ptr<SentenciaOdbc> propia;

    SQLHSTMT Sentencia() const { return propia->Manejador(); }
};

bool CursorOdbc::Admite(const Conexion& conexion) {
    return ManejadorOdbc(conexion.Base()) != nullptr;
}

CursorOdbc::CursorOdbc(const Conexion& conexion, const QString& sql, const QVariantList& parametros)
    : conexion_(conexion), sql_(sql), estado_(std::make_unique<Estado>()) {
    Estado& e = *estado_;
    e.propia = std::make_unique<SentenciaOdbc>(conexion.Base(), sql_);
    e.textoUtf8 = conexion.TextoEnUtf8();
    EnlazarParametros(parametros);
    auto* texto = const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql_.utf16()));
    const SQLRETURN r = SQLExecDirectW(e.Sentencia(), texto, static_cast<SQLINTEGER>(sql_.size()));
    // No data: a statement that changed no rows, and returns none.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) Fallo();
    DescribirColumnas();
    EnlazarColumnas();
}

CursorOdbc::~CursorOdbc() = default;

void CursorOdbc::EnlazarParametros(const QVariantList& parametros) {
    Estado& e = *estado_;
    e.parametros.resize(static_cast<std::size_t>(parametros.size()));
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        const QVariant& valor = parametros[i];
        Estado::Parametro& p = e.parametros[static_cast<std::size_t>(i)];
        SQLSMALLINT tipoC = SQL_C_WCHAR;
        SQLSMALLINT tipoSql = SQL_WVARCHAR;
        SQLULEN tamano = 0;
        SQLSMALLINT decimales = 0;
        bool largoVariable = false;
        switch (valor.metaType().id()) {
        case QMetaType::Bool:
            tipoC = SQL_C_BIT;
            tipoSql = SQL_BIT;
            p.datos = Bytes(static_cast<SQLCHAR>(valor.toBool() ? 1 : 0));
            break;
        case QMetaType::Short:
            tipoC = SQL_C_SSHORT;
            tipoSql = SQL_SMALLINT;
            p.datos = Bytes(static_cast<SQLSMALLINT>(valor.toInt()));
            break;
        case QMetaType::Int:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            tipoC = SQL_C_SLONG;
            tipoSql = SQL_INTEGER;
            p.datos = Bytes(static_cast<SQLINTEGER>(valor.toInt()));
            break;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            tipoC = SQL_C_SBIGINT;
            tipoSql = SQL_BIGINT;
            p.datos = Bytes(static_cast<SQLBIGINT>(valor.toLongLong()));
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            tipoC = SQL_C_UBIGINT;
            tipoSql = SQL_BIGINT;
            p.datos = Bytes(static_cast<SQLUBIGINT>(valor.toULongLong()));
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            tipoC = SQL_C_DOUBLE;
            tipoSql = SQL_DOUBLE;
            p.datos = Bytes(static_cast<SQLDOUBLE>(valor.toDouble()));
            break;
        case QMetaType::QByteArray:
            tipoC = SQL_C_BINARY;
            tipoSql = SQL_LONGVARBINARY;
            p.datos = valor.toByteArray();
            tamano = static_cast<SQLULEN>(std::max<qsizetype>(p.datos.size(), 1));
            largoVariable = true;
            break;
        case QMetaType::QDate: {
            const QDate fecha = valor.toDate();
            DATE_STRUCT dato{};
            dato.year = static_cast<SQLSMALLINT>(fecha.year());
            dato.month = static_cast<SQLUSMALLINT>(fecha.month());
            dato.day = static_cast<SQLUSMALLINT>(fecha.day());
            tipoC = SQL_C_DATE;
            tipoSql = SQL_DATE;
            p.datos = Bytes(dato);
            break;
        }
        case QMetaType::QTime: {
            const QTime hora = valor.toTime();
            TIME_STRUCT dato{};
            dato.hour = static_cast<SQLUSMALLINT>(hora.hour());
            dato.minute = static_cast<SQLUSMALLINT>(hora.minute());
            dato.second = static_cast<SQLUSMALLINT>(hora.second());
            tipoC = SQL_C_TIME;
            tipoSql = SQL_TIME;
            p.datos = Bytes(dato);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime momento = valor.toDateTime();
            const QDate fecha = momento.date();
            const QTime hora = momento.time();
            TIMESTAMP_STRUCT dato{};
            dato.year = static_cast<SQLSMALLINT>(fecha.year());
            dato.month = static_cast<SQLUSMALLINT>(fecha.month());
            dato.day = static_cast<SQLUSMALLINT>(fecha.day());
            dato.hour = static_cast<SQLUSMALLINT>(hora.hour());
            dato.minute = static_cast<SQLUSMALLINT>(hora.minute());
            dato.second = static_cast<SQLUSMALLINT>(hora.second());
            dato.fraction = static_cast<SQLUINTEGER>(hora.msec()) * 1000000u;  // nanoseconds
            tipoC = SQL_C_TIMESTAMP;
            tipoSql = SQL_TIMESTAMP;
            tamano = 23;  // yyyy-mm-dd hh:mm:ss.fff
            decimales = 3;
            p.datos = Bytes(dato);
            break;
        }
        default: {
            // Text, and whatever else as its text.
            const QString texto = valor.toString();
            p.datos = QByteArray(reinterpret_cast<const char*>(texto.utf16()),
                                 texto.size() * qsizetype(sizeof(SQLWCHAR)));
            tipoSql = p.datos.size() > 254 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            tamano = static_cast<SQLULEN>(std::max<qsizetype>(texto.size(), 1));
            largoVariable = true;
            break;
        }
        }
        if (EsNulo(valor))
            p.indicador = SQL_NULL_DATA;
        else
            p.indicador = largoVariable ? SQLLEN(p.datos.size()) : 0;
        const SQLRETURN r = SQLBindParameter(e.Sentencia(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, tipoC,
                                             tipoSql, tamano, decimales, p.datos.data(), SQLLEN(p.datos.size()),
                                             &p.indicador);
        if (!SQL_SUCCEEDED(r)) Fallo();
    }
}

void CursorOdbc::DescribirColumnas() {
    Estado& e = *estado_;
    SQLSMALLINT cantidad = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(e.Sentencia(), &cantidad))) Fallo();
    if (cantidad <= 0) {
        e.agotado = true;  // a statement that returns no rows
        return;
    }
    e.columnas.resize(static_cast<std::size_t>(cantidad));
    std::vector<SQLWCHAR> nombre(128);
    for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(cantidad); ++i) {
        Estado::Columna& c = e.columnas[i];
        SQLSMALLINT largoNombre = 0;
        SQLSMALLINT tipoSql = 0;
        SQLULEN tamano = 0;
        SQLSMALLINT decimales = 0;
        SQLSMALLINT admiteNulos = 0;
        for (;;) {
            if (!SQL_SUCCEEDED(SQLDescribeColW(e.Sentencia(), i + 1, nombre.data(),
                                               static_cast<SQLSMALLINT>(nombre.size()), &largoNombre, &tipoSql,
                                               &tamano, &decimales, &admiteNulos)))
                Fallo();
            if (largoNombre < static_cast<SQLSMALLINT>(nombre.size())) break;
            nombre.resize(static_cast<std::size_t>(largoNombre) + 1);  // a longer name: again, whole
        }
        c.nombre = QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()), largoNombre);

        // As Qt's driver does, a driver that cannot tell has signed numbers.
        SQLLEN sinSigno = SQL_FALSE;
        if (EsEntero(tipoSql) &&
            !SQL_SUCCEEDED(SQLColAttributeW(e.Sentencia(), i + 1, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &sinSigno)))
            sinSigno = SQL_FALSE;
        c.tipo = TipoDeColumna(tipoSql, sinSigno != SQL_FALSE);

        switch (c.tipo.id()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
            c.lectura = Lectura::Entero;
            c.tipoC = SQL_C_SBIGINT;
            c.ancho = sizeof(SQLBIGINT);
            break;
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            c.lectura = Lectura::EnteroSinSigno;
            c.tipoC = SQL_C_UBIGINT;
            c.ancho = sizeof(SQLUBIGINT);
            break;
        case QMetaType::QDate:
            c.lectura = Lectura::Fecha;
            c.tipoC = SQL_C_DATE;
            c.ancho = sizeof(DATE_STRUCT);
            break;
        case QMetaType::QTime:
            c.lectura = Lectura::Hora;
            c.tipoC = SQL_C_TIME;
            c.ancho = sizeof(TIME_STRUCT);
            break;
        case QMetaType::QDateTime:
            c.lectura = Lectura::FechaHora;
            c.tipoC = SQL_C_TIMESTAMP;
            c.ancho = sizeof(TIMESTAMP_STRUCT);
            break;
        case QMetaType::QByteArray:
            c.lectura = Lectura::Binario;
            c.tipoC = SQL_C_BINARY;
            c.ancho = SQLLEN(Acotado(tamano, kBytesPorCelda));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // Every digit, as the database writes the number (Qt's high
            // precision), never a rounded double.
            // (psqlODBC gives no bytes of a number: the driver's text.)
            c.AnchoDeTexto(Acotado(tamano + kCaracteresNoDigitos, kCaracteresPorCelda), false);
            break;
        default:
            c.AnchoDeTexto(Acotado(tamano, kCaracteresPorCelda), e.textoUtf8 && EsTextoLlano(i + 1));
            break;
        }
    }
}

bool CursorOdbc::EsTextoLlano(int columna) const {
    // The database's own name of the column's type: other types the driver
    // reports as characters (logical values, among others) it will only
    // hand over converted.
    std::vector<SQLWCHAR> nombre(64);
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(estado_->Sentencia(), static_cast<SQLUSMALLINT>(columna), SQL_DESC_TYPE_NAME,
                                        nombre.data(), SQLSMALLINT(nombre.size() * sizeof(SQLWCHAR)), &bytes,
                                        nullptr)))
        return false;
    const auto tipo = QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()),
                                         std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 63));
    static const QStringList llanos{QStringLiteral("varchar"), QStringLiteral("bpchar"), QStringLiteral("text"),
                                    QStringLiteral("char")};
    return llanos.contains(tipo, Qt::CaseInsensitive);
}

void CursorOdbc::EnlazarColumnas() {
    Estado& e = *estado_;
    if (e.columnas.empty()) return;

    // A value too long for its cell is read again with SQLGetData on its row
    // of the block: that takes a driver that allows it on bound columns and
    // on any row of a block. Without the latter, one row per fetch.
    SQLUINTEGER extensiones = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(e.propia->ManejadorConexion(), SQL_GETDATA_EXTENSIONS, &extensiones, sizeof(extensiones), nullptr)))
        extensiones = 0;
    SQLULEN filas = (extensiones & SQL_GD_BLOCK) ? SQLULEN(FilasPorBloque) : 1;

    if (!SQL_SUCCEEDED(SQLSetStmtAttr(e.Sentencia(), SQL_ATTR_ROW_BIND_TYPE,
                                      reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(SQL_BIND_BY_COLUMN)),
                                      0)))
        Fallo();
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(e.Sentencia(), SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(filas)), 0)))
        Fallo();
    // The driver may have settled for fewer.
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(e.Sentencia(), SQL_ATTR_ROW_ARRAY_SIZE, &filas, sizeof(filas), nullptr)))
        Fallo();
    e.filasPorBloque = std::max<SQLULEN>(filas, 1);

    e.estadoFilas.assign(e.filasPorBloque, SQL_ROW_NOROW);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(e.Sentencia(), SQL_ATTR_ROW_STATUS_PTR, e.estadoFilas.data(), 0))) Fallo();
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(e.Sentencia(), SQL_ATTR_ROWS_FETCHED_PTR, &e.filasObtenidas, 0))) Fallo();

    for (std::size_t i = 0; i < e.columnas.size(); ++i) {
        Estado::Columna& c = e.columnas[i];
        c.celdas = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(c.ancho) * e.filasPorBloque);
        c.indicadores.resize(e.filasPorBloque);
        if (!SQL_SUCCEEDED(SQLBindCol(e.Sentencia(), static_cast<SQLUSMALLINT>(i + 1), c.tipoC, c.celdas.get(),
                                      c.ancho, c.indicadores.data())))
            Fallo();
    }
}

bool CursorOdbc::Siguiente() {
    Estado& e = *estado_;
    if (e.enFila && e.fila + 1 < e.filasObtenidas) {
        ++e.fila;
    } else {
        e.enFila = false;
        if (e.agotado) return false;
        const SQLRETURN r = SQLFetchScroll(e.Sentencia(), SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA || (SQL_SUCCEEDED(r) && e.filasObtenidas == 0)) {
            e.agotado = true;
            // The database's cursor goes now, not when this object does.
            if (!SQL_SUCCEEDED(SQLFreeStmt(e.Sentencia(), SQL_CLOSE))) Fallo();
            return false;
        }
        if (!SQL_SUCCEEDED(r)) Fallo();
        e.fila = 0;
        e.enFila = true;
    }
    if (e.estadoFilas[e.fila] == SQL_ROW_ERROR) Fallo();
    LeerValoresLargos();
    return true;
}

void CursorOdbc::LeerValoresLargos() {
    Estado& e = *estado_;
    bool enSuFila = e.filasPorBloque == 1;
    for (std::size_t i = 0; i < e.columnas.size(); ++i) {
        Estado::Columna& c = e.columnas[i];
        if (c.hayLargo) {
            c.largo.clear();
            c.hayLargo = false;
        }
        const SQLLEN indicador = c.indicadores[e.fila];
        if (!c.Cortado(indicador)) continue;
        if (!enSuFila) {
            // SQLGetData reads from the row the cursor stands on.
            if (!SQL_SUCCEEDED(SQLSetPos(e.Sentencia(), static_cast<SQLSETPOSIROW>(e.fila + 1), SQL_POSITION,
                                         SQL_LOCK_NO_CHANGE)))
                Fallo();
            enSuFila = true;
        }
        const long long previsto = indicador == SQL_NO_TOTAL ? 0 : indicador;
        if (c.TextoUtf8()) {
            c.largo = LeerBinarioEntero(int(i), previsto);
            if (!c.largo.isNull()) c.largo = QString::fromUtf8(c.largo.toByteArray());
        } else {
            c.largo = c.lectura == Lectura::Texto ? LeerTextoEntero(int(i), previsto)
                                                   : LeerBinarioEntero(int(i), previsto);
        }
        c.hayLargo = true;
    }
}

QVariant CursorOdbc::LeerTextoEntero(int columna, long long bytesPrevistos) {
    Estado& e = *estado_;
    QString texto;
    // With the length known, one call reads it all.
    std::vector<SQLWCHAR> trozo(bytesPrevistos > 0 ? std::size_t(bytesPrevistos) / sizeof(SQLWCHAR) + 1 : 8192);
    for (;;) {
        const SQLLEN bytes = SQLLEN(trozo.size() * sizeof(SQLWCHAR));
        SQLLEN indicador = 0;
        const SQLRETURN r = SQLGetData(e.Sentencia(), static_cast<SQLUSMALLINT>(columna + 1), SQL_C_WCHAR,
                                       trozo.data(), bytes, &indicador);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) Fallo();
        if (indicador == SQL_NULL_DATA) return QVariant(e.columnas[std::size_t(columna)].tipo);
        // The text is followed by a terminating zero, when it was cut too.
        const bool cortado = indicador == SQL_NO_TOTAL || indicador > bytes - SQLLEN(sizeof(SQLWCHAR));
        const qsizetype unidades =
            cortado ? qsizetype(trozo.size()) - 1 : qsizetype(indicador / SQLLEN(sizeof(SQLWCHAR)));
        texto.append(QStringView(reinterpret_cast<const char16_t*>(trozo.data()), unidades));
        if (!cortado) break;
        if (indicador != SQL_NO_TOTAL)  // what is left, in one more call
            trozo.resize(std::size_t(indicador - bytes) / sizeof(SQLWCHAR) + 2);
    }
    return texto;
}

QVariant CursorOdbc::LeerBinarioEntero(int columna, long long bytesPrevistos) {
    Estado& e = *estado_;
    QByteArray datos("", 0);
    std::vector<char> trozo(bytesPrevistos > 0 ? std::size_t(bytesPrevistos) : 65536);
    for (;;) {
        const SQLLEN bytes = SQLLEN(trozo.size());
        SQLLEN indicador = 0;
        const SQLRETURN r = SQLGetData(e.Sentencia(), static_cast<SQLUSMALLINT>(columna + 1), SQL_C_BINARY,
                                       trozo.data(), bytes, &indicador);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) Fallo();
        if (indicador == SQL_NULL_DATA) return QVariant(e.columnas[std::size_t(columna)].tipo);
        const bool cortado = indicador == SQL_NO_TOTAL || indicador > bytes;
        datos.append(trozo.data(), cortado ? bytes : indicador);
        if (!cortado) break;
        if (indicador != SQL_NO_TOTAL) trozo.resize(std::size_t(indicador - bytes));
    }
    return datos;
}

void CursorOdbc::Fallo() {
    Estado& e = *estado_;
    const ErrorSistema error = ErrorDeOdbc(SQL_HANDLE_STMT, e.Sentencia(), sql_);
    // Whether the statement closes or not, the error to report is the one above.
    SQLFreeStmt(e.Sentencia(), SQL_CLOSE);
    e.enFila = false;
    e.agotado = true;
    conexion_.TrasFallo();
    throw error;
}

int CursorOdbc::Columnas() const {
    return static_cast<int>(estado_->columnas.size());
}

QString CursorOdbc::Nombre(int columna) const {
    return estado_->columnas[std::size_t(columna)].nombre;
}

QMetaType CursorOdbc::Tipo(int columna) const {
    return estado_->columnas[std::size_t(columna)].tipo;
}

QVariant CursorOdbc::Valor(int columna) const {
    const Estado& e = *estado_;
    const Estado::Columna& c = e.columnas[std::size_t(columna)];
    if (c.hayLargo) return c.largo;
    const SQLLEN indicador = c.indicadores[e.fila];
    if (indicador == SQL_NULL_DATA) return QVariant(c.tipo);
    const char* celda = c.celdas.get() + e.fila * SQLULEN(c.ancho);
    switch (c.lectura) {
    case Lectura::Entero: {
        const auto numero = Leido<SQLBIGINT>(celda);
        if (c.tipo.id() == QMetaType::LongLong) return QVariant::fromValue<qlonglong>(numero);
        return QVariant(static_cast<int>(numero));
    }
    case Lectura::EnteroSinSigno: {
        const auto numero = Leido<SQLUBIGINT>(celda);
        if (c.tipo.id() == QMetaType::ULongLong) return QVariant::fromValue<qulonglong>(numero);
        return QVariant(static_cast<uint>(numero));
    }
    case Lectura::Texto:
        if (c.TextoUtf8()) return QString::fromUtf8(celda, qsizetype(indicador));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(celda),
                                  qsizetype(indicador / SQLLEN(sizeof(SQLWCHAR))));
    case Lectura::Binario:
        // An empty value stays an empty value, not a Null one.
        return indicador > 0 ? QByteArray(celda, qsizetype(indicador)) : QByteArray("", 0);
    case Lectura::Fecha: {
        const auto fecha = Leido<DATE_STRUCT>(celda);
        return QDate(fecha.year, fecha.month, fecha.day);
    }
    case Lectura::Hora: {
        // Qt's driver reads no fractions of a second for a time of day.
        const auto hora = Leido<TIME_STRUCT>(celda);
        return QTime(hora.hour, hora.minute, hora.second);
    }
    case Lectura::FechaHora: {
        const auto momento = Leido<TIMESTAMP_STRUCT>(celda);
        return QDateTime(QDate(momento.year, momento.month, momento.day),
                         QTime(momento.hour, momento.minute, momento.second, int(momento.fraction / 1000000)));
    }
    }
    return QVariant(c.tipo);
}
