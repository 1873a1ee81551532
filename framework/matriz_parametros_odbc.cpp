#include "framework/matriz_parametros_odbc.h"

#include "framework/odbc_parametros.h"

#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Text wider than this goes as long text, for drivers that limit the other.
constexpr SQLLEN kBytesTextoCorto = 254;

// Appends to `datos` the bytes `valor` is bound as: UTF-8 or UTF-16 text, or
// its own bytes (then `binaria` is set). Returns how many, or SQL_NULL_DATA
// for a Null, which appends none.
SQLLEN Anadir(const QVariant& valor, bool textoUtf8, QStringEncoder& utf8, QByteArray& datos, bool& binaria) {
    if (EsNuloParaBase(valor)) return SQL_NULL_DATA;
    const qsizetype antes = datos.size();
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QByteArray) {
        binaria = true;
        datos.append(*static_cast<const QByteArray*>(valor.constData()));
    } else if (tipo == QMetaType::QString && textoUtf8) {
        // Written straight into the column's bytes, without a text of its own.
        const QString& texto = *static_cast<const QString*>(valor.constData());
        datos.resize(antes + utf8.requiredSpace(texto.size()));
        char* fin = utf8.appendToBuffer(datos.data() + antes, texto);
        datos.resize(fin - datos.constData());
    } else {
        const QByteArray texto = TextoUtf8DeValor(valor);
        if (textoUtf8) {
            datos.append(texto);
        } else {
            const QString unidades = QString::fromUtf8(texto);
            datos.append(reinterpret_cast<const char*>(unidades.utf16()),
                         unidades.size() * qsizetype(sizeof(char16_t)));
        }
    }
    return SQLLEN(datos.size() - antes);
}

bool PonerAtributo(SQLHSTMT sentencia, SQLINTEGER atributo, SQLULEN valor) {
    return SQL_SUCCEEDED(
        SQLSetStmtAttr(sentencia, atributo, reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(valor)), 0));
}

}  // namespace

qsizetype MatrizParametrosOdbc::Llenar(const QList<QVariantList>& filas, qsizetype desde, qsizetype maximoFilas,
                                       int columnas, bool textoUtf8) {
    textoUtf8_ = textoUtf8;
    const qsizetype hasta = std::min(filas.size(), desde + maximoFilas);
    // The buffers of the previous array are kept and filled again.
    columnas_.resize(std::size_t(columnas));
    for (Columna& columna : columnas_) {
        columna.datos.resize(0);
        columna.largos.clear();
        columna.largos.reserve(std::size_t(hasta - desde));
        columna.binaria = false;
        columna.ancho = 1;
    }
    filas_ = 0;
    const QVariant nulo;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::vector<char> binarias(std::size_t(columnas), 0);  // per column: this row brings bytes
    for (qsizetype f = desde; f < hasta; ++f) {
        const QVariantList& fila = filas[f];
        qsizetype anchoNuevo = 0;  // bytes of one row's cells, with this row's values
        for (int c = 0; c < columnas; ++c) {
            Columna& columna = columnas_[std::size_t(c)];
            bool binaria = false;
            const SQLLEN largo = Anadir(c < fila.size() ? fila[c] : nulo, textoUtf8, utf8, columna.datos, binaria);
            columna.largos.push_back(largo);
            binarias[std::size_t(c)] = binaria;
            anchoNuevo += std::max<qsizetype>(columna.ancho, std::max<SQLLEN>(largo, 0));
        }
        // A row that would make the cells of every row too many bytes waits
        // for the next array, unless it is the first.
        if (filas_ > 0 && anchoNuevo * (filas_ + 1) > MaximoBytes) {
            for (Columna& columna : columnas_) {
                columna.datos.chop(std::max<SQLLEN>(columna.largos.back(), 0));
                columna.largos.pop_back();
            }
            break;
        }
        for (std::size_t c = 0; c < columnas_.size(); ++c) {
            Columna& columna = columnas_[c];
            columna.ancho = std::max(columna.ancho, columna.largos.back());
            if (binarias[c]) columna.binaria = true;
        }
        ++filas_;
    }
    return filas_;
}

bool MatrizParametrosOdbc::Enlazar(SQLHSTMT sentencia) {
    if (!SQL_SUCCEEDED(SQLFreeStmt(sentencia, SQL_RESET_PARAMS))) return false;
    if (!PonerAtributo(sentencia, SQL_ATTR_PARAM_BIND_TYPE, SQL_PARAM_BIND_BY_COLUMN)) return false;
    if (!PonerAtributo(sentencia, SQL_ATTR_PARAMSET_SIZE, SQLULEN(filas_))) return false;
    estados_.assign(std::size_t(filas_), SQL_PARAM_UNUSED);
    procesadas_ = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(sentencia, SQL_ATTR_PARAM_STATUS_PTR, estados_.data(), 0))) return false;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(sentencia, SQL_ATTR_PARAMS_PROCESSED_PTR, &procesadas_, 0))) return false;

    for (std::size_t c = 0; c < columnas_.size(); ++c) {
        Columna& columna = columnas_[c];
        columna.celdas.resize(qsizetype(columna.ancho) * filas_);
        columna.indicadores.assign(columna.largos.begin(), columna.largos.end());
        const char* valor = columna.datos.constData();
        char* celda = columna.celdas.data();
        for (const SQLLEN largo : columna.largos) {
            if (largo > 0) {
                std::memcpy(celda, valor, std::size_t(largo));
                valor += largo;
            }
            celda += columna.ancho;
        }
        SQLSMALLINT tipoC = SQL_C_BINARY;
        SQLSMALLINT tipoSql = SQL_LONGVARBINARY;
        SQLULEN tamano = SQLULEN(columna.ancho);
        if (!columna.binaria) {
            const bool largo = columna.ancho > kBytesTextoCorto;
            if (textoUtf8_) {
                tipoC = SQL_C_CHAR;
                tipoSql = largo ? SQL_LONGVARCHAR : SQL_VARCHAR;
            } else {
                tipoC = SQL_C_WCHAR;
                tipoSql = largo ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                tamano = std::max<SQLULEN>(tamano / sizeof(char16_t), 1);
            }
        }
        if (!SQL_SUCCEEDED(SQLBindParameter(sentencia, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, tipoC,
                                            tipoSql, tamano, 0, columna.celdas.data(), columna.ancho,
                                            columna.indicadores.data())))
            return false;
    }
    return true;
}

qsizetype MatrizParametrosOdbc::FilasRechazadas() const {
    const auto rechazadas =
        std::count_if(estados_.begin(), estados_.end(), [](SQLUSMALLINT estado) { return estado == SQL_PARAM_ERROR; });
    // Rows the driver never reached count as refused too.
    return qsizetype(rechazadas) + (procesadas_ < SQLULEN(filas_) ? filas_ - qsizetype(procesadas_) : 0);
}
