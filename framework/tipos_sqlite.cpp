/*
 * Maps a declared column type to a Qt type by substring tests on its upper-cased form, where the
 * order of the tests decides any overlap.
 */
#include "framework/tipos_sqlite.h"

QMetaType TipoDeclaradoSqlite(const QString& declarado) {
    const QString tipo = declarado.toUpper();
    // No declared type at all means blob affinity.
    if (tipo.isEmpty() || tipo.contains(QLatin1String("BLOB")) || tipo.contains(QLatin1String("BINARY")))
        return QMetaType::fromType<QByteArray>();
    // Checked before DATE and TIME, which both occur inside DATETIME.
    if (tipo.contains(QLatin1String("TIMESTAMP")) || tipo.contains(QLatin1String("DATETIME")))
        return QMetaType::fromType<QDateTime>();
    if (tipo.contains(QLatin1String("DATE"))) return QMetaType::fromType<QDate>();
    if (tipo.contains(QLatin1String("TIME"))) return QMetaType::fromType<QTime>();
    if (tipo.startsWith(QLatin1String("BOOL")) || tipo == QLatin1String("BIT"))
        return QMetaType::fromType<bool>();
    // Any declaration holding INT, such as BIGINT or SMALLINT, becomes a 64-bit integer.
    if (tipo.contains(QLatin1String("INT"))) return QMetaType::fromType<qlonglong>();
    if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("CLOB")) ||
        tipo.contains(QLatin1String("TEXT")))
        return QMetaType::fromType<QString>();
    // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL and every other declaration.
    return QMetaType::fromType<double>();
}
