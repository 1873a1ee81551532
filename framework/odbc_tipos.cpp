#include "framework/odbc_tipos.h"

#include <algorithm>

namespace {

// Characters of a text value that fit its place in the block; longer values
// are read again whole, on their own.
constexpr SQLULEN kCaracteresPorCelda = 256;
// Bytes a character takes in UTF-8 for all but the rarest (4 bytes, which
// then are read again whole).
constexpr SQLULEN kBytesUtf8PorCaracter = 3;
// A number written as text takes its digits plus sign, point and exponent;
// a date or time its separators and fractions.
constexpr SQLULEN kCaracteresNoDigitos = 8;
// Bytes of a binary value that fit its place in the block.
constexpr SQLULEN kBytesPorCelda = 512;
// The largest cell made for a column's largest value, where values cannot
// be read again: a column that may hold more gets the usual cell.
constexpr SQLULEN kBytesPorCeldaEntera = 8192;
// Bytes of the longest UTF-8 character.
constexpr SQLULEN kBytesUtf8Maximos = 4;
// Room for a number or a date written as text whatever its declared size
// says: DECIMAL(65,30) with sign and point, a double with its exponent.
constexpr SQLULEN kCaracteresDeNumero = 80;

// Room for `unidades` units of the declared size, or for the cell's maximum
// when the size is unknown or larger.
SQLULEN Acotado(SQLULEN unidades, SQLULEN maximo) {
    return unidades > 0 && unidades < maximo ? unidades : maximo;
}

// A text cell for `caracteres` characters, in the text form `tipoC`.
FormaColumnaOdbc Texto(QMetaType tipo, SQLSMALLINT tipoC, SQLULEN caracteres) {
    FormaColumnaOdbc forma;
    forma.tipo = tipo;
    forma.lectura = LecturaOdbc::Texto;
    forma.tipoC = tipoC;
    if (tipoC == SQL_C_WCHAR)
        forma.ancho = SQLLEN((caracteres + 1) * sizeof(SQLWCHAR));
    else
        forma.ancho = SQLLEN(caracteres * kBytesUtf8PorCaracter) + (tipoC == SQL_C_CHAR ? 1 : 0);
    return forma;
}

FormaColumnaOdbc Fija(QMetaType tipo, LecturaOdbc lectura, SQLSMALLINT tipoC, std::size_t bytes) {
    FormaColumnaOdbc forma;
    forma.tipo = tipo;
    forma.lectura = lectura;
    forma.tipoC = tipoC;
    forma.ancho = SQLLEN(bytes);
    return forma;
}

}  // namespace

SQLLEN FormaColumnaOdbc::Terminador() const {
    if (lectura != LecturaOdbc::Texto) return 0;
    if (tipoC == SQL_C_WCHAR) return SQLLEN(sizeof(SQLWCHAR));
    return tipoC == SQL_C_CHAR ? 1 : 0;
}

bool FormaColumnaOdbc::Cortado(SQLLEN indicador) const {
    if (lectura != LecturaOdbc::Texto && lectura != LecturaOdbc::Binario) return false;
    return indicador == SQL_NO_TOTAL || indicador > ancho - Terminador();
}

bool EsEnteroOdbc(SQLSMALLINT tipoSql) {
    return tipoSql == SQL_BIT || tipoSql == SQL_TINYINT || tipoSql == SQL_SMALLINT || tipoSql == SQL_INTEGER ||
           tipoSql == SQL_BIGINT;
}

QMetaType TipoDeColumnaOdbc(SQLSMALLINT tipoSql, bool sinSigno) {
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

namespace {

// A text cell holding every value of `caracteres` characters whole in
// `tipoC`; false when that takes more than kBytesPorCeldaEntera or the size
// is unknown.
bool TextoEntero(QMetaType tipo, SQLSMALLINT tipoC, SQLULEN caracteres, FormaColumnaOdbc& forma) {
    // A character takes up to 4 bytes in UTF-8 (as the database's own bytes
    // or converted), two UTF-16 units.
    const SQLULEN porCaracter = tipoC == SQL_C_WCHAR ? 2 * sizeof(SQLWCHAR) : kBytesUtf8Maximos;
    const SQLULEN terminador = tipoC == SQL_C_WCHAR ? sizeof(SQLWCHAR) : (tipoC == SQL_C_CHAR ? 1 : 0);
    if (caracteres == 0 || caracteres > (kBytesPorCeldaEntera - terminador) / porCaracter) return false;
    forma = Texto(tipo, tipoC, 0);
    forma.ancho = SQLLEN(caracteres * porCaracter + terminador);
    return true;
}

// A cell for the whole of every value of a column of `tipo` and declared
// size `tamano`, where there is one of at most kBytesPorCeldaEntera.
bool FormaEntera(QMetaType tipo, SQLULEN tamano, SQLSMALLINT textoConvertido, const PerfilOdbc& perfil,
                 bool bytesUtf8Propios, FormaColumnaOdbc& forma) {
    switch (tipo.id()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        if (!perfil.fechasComoTexto) return false;  // fixed structures: whole anyway
        [[fallthrough]];
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoEntero(tipo, textoConvertido, std::max(tamano + kCaracteresNoDigitos, kCaracteresDeNumero),
                           forma);
    case QMetaType::QByteArray:
        if (tamano == 0 || tamano > kBytesPorCeldaEntera) return false;
        forma = Fija(tipo, LecturaOdbc::Binario, SQL_C_BINARY, tamano);
        return true;
    case QMetaType::QString:
        return TextoEntero(tipo, bytesUtf8Propios ? SQL_C_BINARY : textoConvertido, tamano, forma);
    default:
        return false;
    }
}

}  // namespace

FormaColumnaOdbc FormaDeColumna(QMetaType tipo, SQLULEN tamano, const PerfilOdbc& perfil, bool bytesUtf8Propios) {
    // Text the driver converts: to UTF-8 where the connection speaks it.
    const SQLSMALLINT textoConvertido = perfil.textoUtf8 ? SQL_C_CHAR : SQL_C_WCHAR;
    if (!perfil.posicionaEnBloque) {
        FormaColumnaOdbc entera;
        if (FormaEntera(tipo, tamano, textoConvertido, perfil, bytesUtf8Propios, entera)) return entera;
    }
    switch (tipo.id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Fija(tipo, LecturaOdbc::Entero, SQL_C_SBIGINT, sizeof(SQLBIGINT));
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Fija(tipo, LecturaOdbc::EnteroSinSigno, SQL_C_UBIGINT, sizeof(SQLUBIGINT));
    case QMetaType::QDate:
        if (perfil.fechasComoTexto)
            return Texto(tipo, textoConvertido, Acotado(tamano + kCaracteresNoDigitos, kCaracteresPorCelda));
        return Fija(tipo, LecturaOdbc::Fecha, SQL_C_DATE, sizeof(DATE_STRUCT));
    case QMetaType::QTime:
        if (perfil.fechasComoTexto)
            return Texto(tipo, textoConvertido, Acotado(tamano + kCaracteresNoDigitos, kCaracteresPorCelda));
        return Fija(tipo, LecturaOdbc::Hora, SQL_C_TIME, sizeof(TIME_STRUCT));
    case QMetaType::QDateTime:
        if (perfil.fechasComoTexto)
            return Texto(tipo, textoConvertido, Acotado(tamano + kCaracteresNoDigitos, kCaracteresPorCelda));
        return Fija(tipo, LecturaOdbc::FechaHora, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT));
    case QMetaType::QByteArray:
        return Fija(tipo, LecturaOdbc::Binario, SQL_C_BINARY, Acotado(tamano, kBytesPorCelda));
    case QMetaType::Double:
    case QMetaType::Float:
        // Every digit, as the database writes the number (Qt's high
        // precision), never a rounded double. Drivers give no bytes of
        // their own for a number: always the driver's text.
        return Texto(tipo, textoConvertido, Acotado(tamano + kCaracteresNoDigitos, kCaracteresPorCelda));
    default:
        return Texto(tipo, bytesUtf8Propios ? SQL_C_BINARY : textoConvertido, Acotado(tamano, kCaracteresPorCelda));
    }
}
