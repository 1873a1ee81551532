/*
 * Turns three kinds of database refusal (a Qt SQL error, an SQLite code and message, an ODBC
 * handle's diagnostic records) into an ErrorSistema of NumeroError::BaseDatos carrying the
 * statement's text. Each joins its texts with blanks, adds a native code as "(código N)", and
 * falls back to a fixed sentence when no text came.
 */
#include "framework/sql_error.h"

#include <QStringList>
#include <type_traits>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

static_assert(std::is_same_v<SQLSMALLINT, short> && std::is_same_v<SQLHANDLE, void*>,
              "ErrorDeOdbc spells the ODBC handle types as short and void*");
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide text is UTF-16");

ErrorSistema ErrorDeSql(const QSqlError& error, const QString& sentencia) {
    QStringList partes;
    if (!error.databaseText().isEmpty()) partes << error.databaseText().trimmed();
    // The driver's text is left out when it repeats the database's.
    if (!error.driverText().isEmpty() && !partes.contains(error.driverText().trimmed()))
        partes << error.driverText().trimmed();
    if (!error.nativeErrorCode().isEmpty())
        partes << QStringLiteral("(código %1)").arg(error.nativeErrorCode());
    QString texto = partes.join(QLatin1Char(' '));
    if (texto.isEmpty()) texto = QStringLiteral("La base de datos rechazó la operación.");
    return ErrorSistema(NumeroError::BaseDatos, texto, sentencia);
}

ErrorSistema ErrorDeSqlite(int codigo, const char* mensaje, const QString& sentencia) {
    return ErrorSistema(NumeroError::BaseDatos,
                        QStringLiteral("%1 (código %2)").arg(QString::fromUtf8(mensaje)).arg(codigo),
                        sentencia);
}

ErrorSistema ErrorDeOdbc(short tipoManejador, void* manejador, const QString& sentencia) {
    QStringList textos;
    QString codigo;
    std::vector<SQLWCHAR> mensaje(SQL_MAX_MESSAGE_LENGTH + 1);
    // Diagnostic records are numbered from 1; the loop never runs for a null handle.
    for (SQLSMALLINT registro = 1; manejador != nullptr;) {
        SQLWCHAR estado[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT largo = 0;
        const SQLRETURN r = SQLGetDiagRecW(tipoManejador, manejador, registro, estado, &nativo, mensaje.data(),
                                           static_cast<SQLSMALLINT>(mensaje.size()), &largo);
        if (!SQL_SUCCEEDED(r)) break;  // SQL_NO_DATA after the last record
        // largo counts characters without the NUL, so with 512 characters of room plus one, a
        // 600-character text grows the buffer to 601 places before the same record is asked again.
        if (largo >= static_cast<SQLSMALLINT>(mensaje.size())) {
            // A longer text than the buffer: the same record again, whole.
            mensaje.resize(static_cast<std::size_t>(largo) + 1);
            continue;
        }
        const QString texto =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(mensaje.data()), largo).trimmed();
        if (!texto.isEmpty() && !textos.contains(texto)) textos << texto;
        // The code shown is the first record's native code, even when later records add text.
        if (codigo.isEmpty()) codigo = QString::number(nativo);
        ++registro;
    }
    QString descripcion = textos.join(QLatin1Char(' '));
    if (descripcion.isEmpty()) descripcion = QStringLiteral("La base de datos rechazó la operación.");
    if (!codigo.isEmpty()) descripcion += QStringLiteral(" (código %1)").arg(codigo);
    return ErrorSistema(NumeroError::BaseDatos, descripcion, sentencia);
}
