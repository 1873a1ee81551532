#include "framework/odbc_columnas.h"

#include <algorithm>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "names are read as UTF-16");

namespace {

// The database's own name of the column's type.
QString NombreDeTipo(SQLHSTMT sentencia, SQLUSMALLINT columna) {
    std::vector<SQLWCHAR> nombre(64);
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(sentencia, columna, SQL_DESC_TYPE_NAME, nombre.data(),
                                        SQLSMALLINT(nombre.size() * sizeof(SQLWCHAR)), &bytes, nullptr)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()),
                              std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 63));
}

// SQLDescribeCol through `describir`, its name read whole, in the
// characters `Caracter` of that entry point: UTF-8 or UTF-16.
template <typename Caracter, typename Describir>
bool DescribirColumna(Describir describir, QString& nombre, SQLSMALLINT& tipoSql, SQLULEN& tamano) {
    std::vector<Caracter> texto(256);
    SQLSMALLINT largo = 0;
    SQLSMALLINT decimales = 0;
    SQLSMALLINT admiteNulos = 0;
    for (;;) {
        if (!SQL_SUCCEEDED(describir(texto.data(), static_cast<SQLSMALLINT>(texto.size()), &largo, &tipoSql, &tamano,
                                     &decimales, &admiteNulos)))
            return false;
        if (largo < static_cast<SQLSMALLINT>(texto.size())) break;
        texto.resize(static_cast<std::size_t>(largo) + 1);  // a longer name: again, whole
    }
    // In UTF-8 the name ends at its closing NUL: MariaDB Connector/ODBC 3.1
    // reports the length of a name as its faulty UTF-16 path counts it
    // ('NÚMERO_ØÙÛ' as 9 bytes).
    if constexpr (sizeof(Caracter) == 1)
        nombre = QString::fromUtf8(reinterpret_cast<const char*>(texto.data()),
                                   qstrnlen(reinterpret_cast<const char*>(texto.data()), texto.size()));
    else
        nombre = QString::fromUtf16(reinterpret_cast<const char16_t*>(texto.data()), largo);
    return true;
}

}  // namespace

bool DescribirColumnasOdbc(SQLHSTMT sentencia, const PerfilOdbc& perfil, std::vector<ColumnaOdbc>& columnas) {
    columnas.clear();
    SQLSMALLINT cantidad = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(sentencia, &cantidad))) return false;
    if (cantidad <= 0) return true;
    columnas.resize(static_cast<std::size_t>(cantidad));
    for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(cantidad); ++i) {
        ColumnaOdbc& c = columnas[i];
        SQLSMALLINT tipoSql = 0;
        SQLULEN tamano = 0;
        // Names come as the statement's text went (PerfilOdbc::sentenciasUtf8).
        const bool descrita =
            perfil.sentenciasUtf8
                ? DescribirColumna<SQLCHAR>([&](auto... a) { return SQLDescribeCol(sentencia, i + 1, a...); },
                                            c.nombre, tipoSql, tamano)
                : DescribirColumna<SQLWCHAR>([&](auto... a) { return SQLDescribeColW(sentencia, i + 1, a...); },
                                             c.nombre, tipoSql, tamano);
        if (!descrita) return false;

        // As Qt's driver does, a driver that cannot tell has signed numbers.
        SQLLEN sinSigno = SQL_FALSE;
        if (EsEnteroOdbc(tipoSql) &&
            !SQL_SUCCEEDED(SQLColAttributeW(sentencia, i + 1, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &sinSigno)))
            sinSigno = SQL_FALSE;
        const QMetaType tipo = TipoDeColumnaOdbc(tipoSql, sinSigno != SQL_FALSE);
        const bool bytesPropios = perfil.bytesUtf8Propios && tipo.id() == QMetaType::QString &&
                                  perfil.bytesUtf8Propios(NombreDeTipo(sentencia, i + 1));
        c.forma = FormaDeColumna(tipo, tamano, perfil, bytesPropios);
    }
    return true;
}

bool EnlazarColumnasOdbc(SQLHSTMT sentencia, std::vector<ColumnaOdbc>& columnas, SQLULEN filasPorBloque) {
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        ColumnaOdbc& c = columnas[i];
        c.celdas = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(c.forma.ancho) * filasPorBloque);
        c.indicadores.resize(filasPorBloque);
        if (!SQL_SUCCEEDED(SQLBindCol(sentencia, static_cast<SQLUSMALLINT>(i + 1), c.forma.tipoC, c.celdas.get(),
                                      c.forma.ancho, c.indicadores.data())))
            return false;
    }
    return true;
}
