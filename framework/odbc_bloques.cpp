#include "framework/odbc_bloques.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstdint>
#include <cstring>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text is read as UTF-16");

namespace {

// Bytes asked for per piece when the driver cannot tell a value's length.
constexpr SQLLEN kBytesPorTrozo = 65536;
// Where rows are fetched again for their long values: the largest cell a
// column's cells grow to (a TEXT value whole), and the bytes of one column's
// cells in a block, which bound the rows of a block with large cells.
constexpr SQLLEN kBytesPorCeldaCrecida = 65536 + 16;
constexpr SQLLEN kBytesPorColumnaEnBloque = 1 << 20;

template <typename T>
T Leido(const char* celda) {
    T valor;
    std::memcpy(&valor, celda, sizeof(T));
    return valor;
}

bool PonerAtributo(SQLHSTMT sentencia, SQLINTEGER atributo, SQLULEN valor) {
    return SQL_SUCCEEDED(
        SQLSetStmtAttr(sentencia, atributo, reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(valor)), 0));
}

enum class Lectura { Valor, Nulo, Fallo };

// Reads the whole value of `columna` on the row the cursor stands on, as
// `tipoC`, in pieces when it comes in pieces; `bytes` gets its bytes without
// the driver's terminating zero of `terminador` bytes. `previsto`: its
// length in bytes, 0 when unknown.
Lectura LeerEntero(SQLHSTMT sentencia, SQLUSMALLINT columna, SQLSMALLINT tipoC, SQLLEN terminador, SQLLEN previsto,
                   QByteArray& bytes) {
    bytes = QByteArray("", 0);
    // With the length known, one call reads it all.
    std::vector<char> trozo(std::size_t(previsto > 0 ? previsto + terminador : kBytesPorTrozo));
    for (;;) {
        const SQLLEN cabe = SQLLEN(trozo.size());
        SQLLEN indicador = 0;
        const SQLRETURN r = SQLGetData(sentencia, columna, tipoC, trozo.data(), cabe, &indicador);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) return Lectura::Fallo;
        if (indicador == SQL_NULL_DATA) return Lectura::Nulo;
        // A piece that was cut is followed by a terminating zero too.
        const bool cortado = indicador == SQL_NO_TOTAL || indicador > cabe - terminador;
        bytes.append(trozo.data(), cortado ? cabe - terminador : indicador);
        if (!cortado) break;
        if (indicador != SQL_NO_TOTAL)  // what is left, in one more call
            trozo.resize(std::size_t(indicador - (cabe - terminador) + terminador));
    }
    return Lectura::Valor;
}

// A text value from the bytes of its C type.
QString Texto(SQLSMALLINT tipoC, const char* bytes, qsizetype cuantos) {
    if (tipoC == SQL_C_WCHAR)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), cuantos / qsizetype(sizeof(SQLWCHAR)));
    return QString::fromUtf8(bytes, cuantos);
}

}  // namespace

bool BloquesOdbc::PedirCursorMovil(SQLHSTMT sentencia) {
    // The driver may answer with another type (and SQL_SUCCESS_WITH_INFO):
    // Preparar asks again which one it gave.
    return SQL_SUCCEEDED(SQLSetStmtAttr(sentencia, SQL_ATTR_CURSOR_TYPE,
                                        reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(SQL_CURSOR_STATIC)),
                                        0));
}

bool BloquesOdbc::Preparar(SQLHSTMT sentencia, SQLHDBC conexion, SQLULEN filasDeseadas, bool posicionaEnBloque) {
    // A value too long for its cell is read again with SQLGetData on its row
    // of the block: that takes a driver that allows it on bound columns and
    // on any row of a block. Without the latter, one row per fetch.
    SQLUINTEGER extensiones = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(conexion, SQL_GETDATA_EXTENSIONS, &extensiones, sizeof(extensiones), nullptr)))
        extensiones = 0;
    SQLULEN filas = (extensiones & SQL_GD_BLOCK) ? filasDeseadas : 1;
    if (!posicionaEnBloque && filas > 1) {
        // Its first row is the one the driver reads long values from: a
        // later row that holds one is fetched again as the first, by its
        // position, which a forward-only cursor cannot do.
        SQLULEN tipoCursor = SQL_CURSOR_FORWARD_ONLY;
        if (!SQL_SUCCEEDED(SQLGetStmtAttr(sentencia, SQL_ATTR_CURSOR_TYPE, &tipoCursor, sizeof(tipoCursor), nullptr)))
            tipoCursor = SQL_CURSOR_FORWARD_ONLY;
        if (tipoCursor == SQL_CURSOR_FORWARD_ONLY)
            filas = 1;
        else
            traeDesdeSuFila_ = true;
    }

    if (!PonerAtributo(sentencia, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN)) return false;
    if (!PonerAtributo(sentencia, SQL_ATTR_ROW_ARRAY_SIZE, filas)) return false;
    // The driver may have settled for fewer.
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(sentencia, SQL_ATTR_ROW_ARRAY_SIZE, &filas, sizeof(filas), nullptr)))
        return false;
    filasPorBloque_ = std::max<SQLULEN>(filas, 1);
    filasPorTraer_ = filasPorBloque_;
    if (filasPorBloque_ == 1) traeDesdeSuFila_ = false;

    estadoFilas_.assign(filasPorBloque_, SQL_ROW_NOROW);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(sentencia, SQL_ATTR_ROW_STATUS_PTR, estadoFilas_.data(), 0))) return false;
    return SQL_SUCCEEDED(SQLSetStmtAttr(sentencia, SQL_ATTR_ROWS_FETCHED_PTR, &filasObtenidas_, 0));
}

SQLRETURN BloquesOdbc::Traer(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas, SQLULEN filas,
                              SQLULEN primera) {
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        ColumnaOdbc& c = columnas[i];
        if (c.anchoPedido <= c.forma.ancho) continue;
        // Larger cells, fewer rows to a block (never more again), and room
        // for those only.
        filas = std::min(filas, std::max<SQLULEN>(SQLULEN(kBytesPorColumnaEnBloque / c.anchoPedido), 1));
        if (!AgrandarCeldasOdbc(sentencia, c, static_cast<SQLUSMALLINT>(i + 1), c.anchoPedido, filas))
            return SQL_ERROR;
        c.anchoPedido = 0;
    }
    if (filas != filasPorTraer_) {
        if (!PonerAtributo(sentencia, SQL_ATTR_ROW_ARRAY_SIZE, filas)) return SQL_ERROR;
        filasPorTraer_ = filas;
    }
    // The next block where it can: a driver may find a row by its position
    // only by walking the result from its start.
    const SQLULEN siguiente = primera_ + filasObtenidas_;
    const SQLRETURN r = primera == siguiente ? SQLFetchScroll(sentencia, SQL_FETCH_NEXT, 0)
                                             : SQLFetchScroll(sentencia, SQL_FETCH_ABSOLUTE, SQLLEN(primera));
    if (SQL_SUCCEEDED(r)) primera_ = primera;
    return r;
}

bool BloquesOdbc::PedirCeldasMayores(std::vector<ColumnaOdbc>& columnas) {
    bool hayCortado = false;
    for (ColumnaOdbc& c : columnas) {
        const SQLLEN indicador = c.indicadores[fila_];
        if (!c.forma.Cortado(indicador)) continue;
        hayCortado = true;
        // Twice as large at least, so that a column's cells grow a few
        // times only; past the largest cell, a row at a time.
        if (indicador == SQL_NO_TOTAL || indicador + c.forma.Terminador() > kBytesPorCeldaCrecida) {
            filaAFila_ = true;
            continue;
        }
        const SQLLEN ancho =
            std::min(std::max(2 * c.forma.ancho, indicador + c.forma.Terminador()), kBytesPorCeldaCrecida);
        c.anchoPedido = std::max(c.anchoPedido, ancho);
    }
    return hayCortado;
}

bool BloquesOdbc::TraerDesdeLaFilaActual(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas) {
    // Finding a row by its position may walk the result from its start:
    // done a few times per column as its cells grow, then no more (its
    // cells hold its values, or rows come one at a time).
    const SQLRETURN r = Traer(sentencia, columnas, filaAFila_ ? 1 : filasPorTraer_, primera_ + fila_);
    if (!SQL_SUCCEEDED(r) || filasObtenidas_ == 0) return false;
    fila_ = 0;
    ++traidasDeNuevo_;
    return true;
}

void BloquesOdbc::Terminar() {
    enFila_ = false;
    agotado_ = true;
}

BloquesOdbc::Paso BloquesOdbc::Siguiente(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas) {
    if (enFila_ && fila_ + 1 < filasObtenidas_) {
        ++fila_;
    } else {
        enFila_ = false;
        if (agotado_) return Paso::Fin;
        SQLRETURN r = SQL_ERROR;
        if (traeDesdeSuFila_) {
            r = Traer(sentencia, columnas, filaAFila_ ? 1 : filasPorTraer_, primera_ + filasObtenidas_);
        } else {
            r = SQLFetchScroll(sentencia, SQL_FETCH_NEXT, 0);
        }
        if (r == SQL_NO_DATA || (SQL_SUCCEEDED(r) && filasObtenidas_ == 0)) {
            agotado_ = true;
            // The database's cursor goes now, not when the statement does.
            return SQL_SUCCEEDED(SQLFreeStmt(sentencia, SQL_CLOSE)) ? Paso::Fin : Paso::Fallo;
        }
        if (!SQL_SUCCEEDED(r)) return Paso::Fallo;
        fila_ = 0;
        enFila_ = true;
    }
    if (estadoFilas_[fila_] == SQL_ROW_ERROR) return Paso::Fallo;
    if (traeDesdeSuFila_ && PedirCeldasMayores(columnas) && fila_ > 0 &&
        !TraerDesdeLaFilaActual(sentencia, columnas))
        return Paso::Fallo;
    return LeerValoresLargos(sentencia, columnas) ? Paso::Fila : Paso::Fallo;
}

bool BloquesOdbc::LeerValoresLargos(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas) {
    // Fetched again from its own row where the driver reads long values
    // from the block's first row only.
    bool enSuFila = filasPorBloque_ == 1 || (traeDesdeSuFila_ && fila_ == 0);
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        ColumnaOdbc& c = columnas[i];
        if (c.hayLargo) {
            c.largo.clear();
            c.hayLargo = false;
        }
        const SQLLEN indicador = c.indicadores[fila_];
        if (!c.forma.Cortado(indicador)) continue;
        if (!enSuFila) {
            // SQLGetData reads from the row the cursor stands on.
            if (!SQL_SUCCEEDED(
                    SQLSetPos(sentencia, static_cast<SQLSETPOSIROW>(fila_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                return false;
            enSuFila = true;
        }
        QByteArray bytes;
        const Lectura leida = LeerEntero(sentencia, static_cast<SQLUSMALLINT>(i + 1), c.forma.tipoC,
                                         c.forma.Terminador(), indicador == SQL_NO_TOTAL ? 0 : indicador, bytes);
        if (leida == Lectura::Fallo) return false;
        if (leida == Lectura::Nulo)
            c.largo = QVariant(c.forma.tipo);
        else if (c.forma.lectura == LecturaOdbc::Texto)
            c.largo = Texto(c.forma.tipoC, bytes.constData(), bytes.size());
        else
            c.largo = bytes;
        c.hayLargo = true;
    }
    return true;
}

QVariant BloquesOdbc::Valor(const ColumnaOdbc& c) const {
    if (c.hayLargo) return c.largo;
    const SQLLEN indicador = c.indicadores[fila_];
    if (indicador == SQL_NULL_DATA) return QVariant(c.forma.tipo);
    const char* celda = c.Celda(fila_);
    switch (c.forma.lectura) {
    case LecturaOdbc::Entero: {
        const auto numero = Leido<SQLBIGINT>(celda);
        if (c.forma.tipo.id() == QMetaType::LongLong) return QVariant::fromValue<qlonglong>(numero);
        return QVariant(static_cast<int>(numero));
    }
    case LecturaOdbc::EnteroSinSigno: {
        const auto numero = Leido<SQLUBIGINT>(celda);
        if (c.forma.tipo.id() == QMetaType::ULongLong) return QVariant::fromValue<qulonglong>(numero);
        return QVariant(static_cast<uint>(numero));
    }
    case LecturaOdbc::Texto:
        return Texto(c.forma.tipoC, celda, qsizetype(indicador));
    case LecturaOdbc::Binario:
        // An empty value stays an empty value, not a Null one.
        return indicador > 0 ? QByteArray(celda, qsizetype(indicador)) : QByteArray("", 0);
    case LecturaOdbc::Fecha: {
        const auto fecha = Leido<DATE_STRUCT>(celda);
        return QDate(fecha.year, fecha.month, fecha.day);
    }
    case LecturaOdbc::Hora: {
        // Qt's driver reads no fractions of a second for a time of day.
        const auto hora = Leido<TIME_STRUCT>(celda);
        return QTime(hora.hour, hora.minute, hora.second);
    }
    case LecturaOdbc::FechaHora: {
        const auto momento = Leido<TIMESTAMP_STRUCT>(celda);
        return QDateTime(QDate(momento.year, momento.month, momento.day),
                         QTime(momento.hour, momento.minute, momento.second, int(momento.fraction / 1000000)));
    }
    }
    return QVariant(c.forma.tipo);
}
