#include "framework/odbc_columnas.h"

#include <algorithm>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "names are read as UTF-16");

namespace {

// The database's own name of the column's type. The local name: psqlODBC
// answers it from the result's own description, and the other one only
// after looking the column up in the server's catalog.
QString NombreDeTipo(SQLHSTMT sentencia, SQLUSMALLINT columna) {
    std::vector<SQLWCHAR> nombre(64);
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(sentencia, columna, SQL_DESC_LOCAL_TYPE_NAME, nombre.data(),
                                        SQLSMALLINT(nombre.size() * sizeof(SQLWCHAR)), &bytes, nullptr)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()),
                              std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 63));
}

// The column's concise SQL type from its descriptor's type, a date or time
// type told by its local name (PostgreSQL's). False when it cannot tell.
bool TipoSinCatalogo(SQLHSTMT sentencia, SQLUSMALLINT columna, SQLSMALLINT& tipoSql) {
    SQLLEN tipo = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(sentencia, columna, SQL_DESC_TYPE, nullptr, 0, nullptr, &tipo))) return false;
    if (tipo == SQL_INTERVAL) return false;
    if (tipo != SQL_DATETIME) {
        tipoSql = static_cast<SQLSMALLINT>(tipo);
        return true;
    }
    const QString nombre = NombreDeTipo(sentencia, columna);
    if (nombre.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)
        tipoSql = SQL_TYPE_DATE;
    else if (nombre.startsWith(QLatin1String("timestamp"), Qt::CaseInsensitive))
        tipoSql = SQL_TYPE_TIMESTAMP;
    else if (nombre.startsWith(QLatin1String("time"), Qt::CaseInsensitive))
        tipoSql = SQL_TYPE_TIME;
    else
        return false;
    return true;
}

}  // namespace

bool DescribirColumnasOdbc(SQLHSTMT sentencia, const PerfilOdbc& perfil, std::vector<ColumnaOdbc>& columnas) {
    columnas.clear();
    SQLSMALLINT cantidad = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(sentencia, &cantidad))) return false;
    if (cantidad <= 0) return true;
    columnas.resize(static_cast<std::size_t>(cantidad));
    // Room for the longest name a server gives (MariaDB: 256 characters),
    // since a short count cannot tell that a name was cut.
    std::vector<SQLWCHAR> nombre(512);
    for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(cantidad); ++i) {
        ColumnaOdbc& c = columnas[i];
        SQLSMALLINT largoNombre = 0;
        SQLSMALLINT tipoSql = 0;
        SQLULEN tamano = 0;
        SQLSMALLINT decimales = 0;
        SQLSMALLINT admiteNulos = 0;
        // Without its type asked, the driver may tell the rest from the
        // result alone.
        bool sinTipo = perfil.tipoSinCatalogo;
        for (;;) {
            if (!SQL_SUCCEEDED(SQLDescribeColW(sentencia, i + 1, nombre.data(), static_cast<SQLSMALLINT>(nombre.size()),
                                               &largoNombre, sinTipo ? nullptr : &tipoSql, &tamano,
                                               sinTipo ? nullptr : &decimales, sinTipo ? nullptr : &admiteNulos)))
                return false;
            if (sinTipo && !TipoSinCatalogo(sentencia, i + 1, tipoSql)) {
                sinTipo = false;  // asked again, with its type
                continue;
            }
            if (largoNombre < static_cast<SQLSMALLINT>(nombre.size())) break;
            nombre.resize(static_cast<std::size_t>(largoNombre) + 1);  // a longer name: again, whole
        }
        // The name ends at its closing NUL: MariaDB Connector/ODBC 3.1 counts
        // a name holding 'Ø', 'Ù', 'Ú', 'Û' or some CJK short ('NÚMERO_ØÙÛ'
        // as 9 characters).
        c.nombre = QString::fromUtf16(reinterpret_cast<const char16_t*>(nombre.data()),
                                      std::find(nombre.begin(), nombre.end(), SQLWCHAR(0)) -
                                          nombre.begin());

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

bool AgrandarCeldasOdbc(SQLHSTMT sentencia, ColumnaOdbc& c, SQLUSMALLINT numero, SQLLEN ancho, SQLULEN filas) {
    auto celdas = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(ancho) * filas);
    if (!SQL_SUCCEEDED(SQLBindCol(sentencia, numero, c.forma.tipoC, celdas.get(), ancho, c.indicadores.data())))
        return false;
    c.celdas = std::move(celdas);
    c.forma.ancho = ancho;
    return true;
}
