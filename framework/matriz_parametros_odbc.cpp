#include "framework/matriz_parametros_odbc.h"

#include "framework/odbc_parametros.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Text wider than this goes as long text, for drivers that limit the other.
constexpr SQLLEN kBytesTextoCorto = 254;

// The bytes a value is bound as: UTF-8 or UTF-16 text, or its own bytes.
QByteArray Bytes(const QVariant& valor, bool textoUtf8) {
    if (EsNuloParaBase(valor)) return {};
    if (valor.metaType().id() == QMetaType::QByteArray) {
        QByteArray bytes = valor.toByteArray();
        if (bytes.isNull()) bytes = QByteArray("", 0);
        return bytes;
    }
    QByteArray texto = TextoUtf8DeValor(valor);
    if (texto.isNull()) texto = QByteArray("", 0);
    if (textoUtf8) return texto;
    const QString unidades = QString::fromUtf8(texto);
    return QByteArray(reinterpret_cast<const char*>(unidades.utf16()), unidades.size() * qsizetype(sizeof(char16_t)));
}

bool PonerAtributo(SQLHSTMT sentencia, SQLINTEGER atributo, SQLULEN valor) {
    return SQL_SUCCEEDED(
        SQLSetStmtAttr(sentencia, atributo, reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(valor)), 0));
}

}  // namespace

qsizetype MatrizParametrosOdbc::Llenar(const QList<QVariantList>& filas, qsizetype desde, qsizetype maximoFilas,
                                       int columnas, bool textoUtf8) {
    textoUtf8_ = textoUtf8;
    columnas_.assign(std::size_t(columnas), Columna{});
    const qsizetype hasta = std::min(filas.size(), desde + maximoFilas);
    filas_ = 0;
    for (Columna& columna : columnas_) columna.valores.reserve(std::size_t(hasta - desde));
    std::vector<QByteArray> valores(static_cast<std::size_t>(columnas));
    for (qsizetype f = desde; f < hasta; ++f) {
        const QVariantList& fila = filas[f];
        qsizetype anchoNuevo = 0;  // bytes of one row's cells, with this row's values
        for (int c = 0; c < columnas; ++c) {
            const QVariant valor = c < fila.size() ? fila[c] : QVariant();
            valores[std::size_t(c)] = Bytes(valor, textoUtf8);
            anchoNuevo += std::max<qsizetype>(columnas_[std::size_t(c)].ancho, valores[std::size_t(c)].size());
        }
        // A row that would make the cells of every row too many bytes waits
        // for the next array, unless it is the first.
        if (filas_ > 0 && anchoNuevo * (filas_ + 1) > MaximoBytes) break;
        for (int c = 0; c < columnas; ++c) {
            Columna& columna = columnas_[std::size_t(c)];
            if (fila.value(c).metaType().id() == QMetaType::QByteArray && !valores[std::size_t(c)].isNull())
                columna.binaria = true;
            columna.ancho = std::max<SQLLEN>(columna.ancho, SQLLEN(valores[std::size_t(c)].size()));
            columna.valores.push_back(std::move(valores[std::size_t(c)]));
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
        columna.celdas = QByteArray(qsizetype(columna.ancho) * filas_, '\0');
        columna.indicadores.assign(std::size_t(filas_), SQL_NULL_DATA);
        for (std::size_t f = 0; f < columna.valores.size(); ++f) {
            const QByteArray& valor = columna.valores[f];
            if (valor.isNull()) continue;
            std::memcpy(columna.celdas.data() + qsizetype(f) * columna.ancho, valor.constData(),
                        std::size_t(valor.size()));
            columna.indicadores[f] = SQLLEN(valor.size());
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
