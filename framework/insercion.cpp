/*
 * Shared helpers for every insertion: finding a table column by name, and writing the INSERT text
 * with one group of `?` marks per row.
 */
#include "framework/insercion.h"

#include "framework/texto.h"

QString Insercion::ColumnaDeTabla(const QString& nombre) const {
    const QString buscado = QuitarEspacios(nombre);
    for (const QString& columna : columnasTabla_)
        if (QuitarEspacios(columna).compare(buscado, Qt::CaseInsensitive) == 0) return columna;
    return {};
}

QString SentenciaInsercion(const QString& tabla, const QStringList& columnas, int filas) {
    QString marcas = QStringLiteral("(");
    // With two columns and three rows this gives INSERT INTO t (a,b) VALUES (?,?),(?,?),(?,?);
    // with zero rows nothing follows VALUES.
    for (int i = 0; i < columnas.size(); ++i) marcas += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    marcas += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, columnas.join(QLatin1Char(',')));
    sql.reserve(sql.size() + filas * (marcas.size() + 1));
    for (int fila = 0; fila < filas; ++fila) {
        if (fila > 0) sql += QLatin1Char(',');
        sql += marcas;
    }
    return sql;
}
