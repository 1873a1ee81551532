#include "framework/insercion_sqlite.h"

#include "framework/cursor_sqlite.h"
#include "framework/sql_error.h"

#include <sqlite3.h>

InsercionSqlite::InsercionSqlite(sqlite3* base, const QString& tabla) : base_(base), tabla_(tabla) {
    CursorSqlite columnas(base_, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla_), {});
    for (int i = 0; i < columnas.Columnas(); ++i) columnasTabla_ << columnas.Nombre(i);
}

InsercionSqlite::~InsercionSqlite() {
    for (auto& [columnas, sentencia] : preparadas_) sqlite3_finalize(sentencia);
}

sqlite3_stmt* InsercionSqlite::Preparada(const QStringList& columnas) {
    // Batch after batch comes with the same list of columns.
    if (ultima_ != nullptr && columnas.constData() == ultimasColumnas_.constData()) return ultima_;
    auto encontrada = preparadas_.find(columnas);
    if (encontrada != preparadas_.end()) {
        ultimasColumnas_ = columnas;
        ultima_ = encontrada->second;
        return ultima_;
    }
    const QString sql = SentenciaInsercion(tabla_, columnas, 1);
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* sentencia = nullptr;
    if (sqlite3_prepare_v2(base_, texto.constData(), static_cast<int>(texto.size()), &sentencia, nullptr) !=
        SQLITE_OK)
        throw ErrorDeSqlite(sqlite3_errcode(base_), sqlite3_errmsg(base_), sql);
    preparadas_.emplace(columnas, sentencia);
    ultimasColumnas_ = columnas;
    ultima_ = sentencia;
    return sentencia;
}

void InsercionSqlite::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    sqlite3_stmt* sentencia = Preparada(columnas);
    for (const QVariantList& fila : filas) {
        sqlite3_reset(sentencia);
        for (int i = 0; i < fila.size(); ++i) {
            if (EnlazarValorSqlite(sentencia, i + 1, fila[i]) != SQLITE_OK)
                throw ErrorDeSqlite(sqlite3_errcode(base_), sqlite3_errmsg(base_),
                                    QString::fromUtf8(sqlite3_sql(sentencia)));
        }
        const int codigo = sqlite3_step(sentencia);
        sqlite3_reset(sentencia);
        if (codigo != SQLITE_DONE)
            throw ErrorDeSqlite(codigo, sqlite3_errmsg(base_), QString::fromUtf8(sqlite3_sql(sentencia)));
    }
}
