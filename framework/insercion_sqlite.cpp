/*
 * Inserts rows one per step of a prepared single-row INSERT, kept per column list. It also opens
 * direct insertions from a reader of the same database that reuse that same statement.
 */
#include "framework/insercion_sqlite.h"

#include "framework/cursor_sqlite.h"
#include "framework/insercion_directa_sqlite.h"

#include <sqlite3.h>

InsercionSqlite::InsercionSqlite(sqlite3* base, const QString& tabla) : base_(base), tabla_(tabla) {
    CursorSqlite columnas(base_, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla_), {});
    for (int i = 0; i < columnas.Columnas(); ++i) columnasTabla_ << columnas.Nombre(i);
}

SentenciaSqlite& InsercionSqlite::Preparada(const QStringList& columnas) {
    // Batch after batch comes with the same list of columns.
    if (ultima_ != nullptr && columnas.constData() == ultimasColumnas_.constData()) return *ultima_;
    auto encontrada = preparadas_.find(columnas);
    if (encontrada == preparadas_.end())
        encontrada = preparadas_.emplace(columnas, SentenciaSqlite(base_, SentenciaInsercion(tabla_, columnas, 1))).first;
    ultimasColumnas_ = columnas;
    ultima_ = &encontrada->second;
    return *ultima_;
}

void InsercionSqlite::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    SentenciaSqlite& sentencia = Preparada(columnas);
    for (const QVariantList& fila : filas) {
        // The reset before binding readies a statement left mid-step by an earlier failure; the
        // reset after leaves no open step between rows.
        sentencia.Reiniciar();
        sentencia.Enlazar(fila);
        sentencia.Paso();
        sentencia.Reiniciar();
    }
}

std::unique_ptr<InsercionDirecta> InsercionSqlite::AbrirDirecta(const Cursor& origen, const QStringList& columnas,
                                                                const std::vector<ColumnaDirecta>& valores) {
    const auto* lector = dynamic_cast<const CursorSqlite*>(&origen);
    // For a reader of another type or another connection there is no direct way, so rows go
    // through Insertar.
    if (lector == nullptr || sqlite3_db_handle(lector->Manejador()) != base_) return nullptr;
    return std::make_unique<InsercionDirectaSqlite>(lector->Manejador(), Preparada(columnas), valores);
}
