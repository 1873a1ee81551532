#include "framework/sql_error.h"

#include <QStringList>

ErrorSistema ErrorDeSql(const QSqlError& error, const QString& sentencia) {
    QStringList partes;
    if (!error.databaseText().isEmpty()) partes << error.databaseText().trimmed();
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
