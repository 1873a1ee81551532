/*
 * Inserts rows through Qt SQL in multi-row statements. The table's columns are read once, at
 * construction. FilasPorLote caps each statement's rows by a parameter budget, and Insertar splits
 * the rows into batches of that size. Each batch runs through a prepared statement cached per
 * column list and row count. A failed statement leaves the cache before its error is raised, so
 * the next batch of that shape is prepared afresh.
 */
#include "framework/insercion_qt.h"

#include "framework/sql_error.h"

#include <QSqlRecord>

namespace {
// Parameters one statement may carry: well inside what ODBC drivers and
// PostgreSQL accept, and large enough to keep round trips few.
constexpr int MaximoParametros = 2000;
constexpr int MaximoFilas = 200;
}  // namespace

InsercionQt::InsercionQt(const QSqlDatabase& base, const QString& tabla) : base_(base), tabla_(tabla) {
    // WHERE 1=0 returns no rows; only the result's description is read, which gives the columns in
    // the table's order.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla_);
    QSqlQuery consulta(base_);
    if (!consulta.exec(sql)) throw ErrorDeSql(consulta.lastError(), sql);
    const QSqlRecord registro = consulta.record();
    for (int i = 0; i < registro.count(); ++i) columnasTabla_ << registro.fieldName(i);
}

InsercionQt::InsercionQt(const QSqlDatabase& base, const QString& tabla, QStringList columnasTabla)
    : base_(base), tabla_(tabla) {
    columnasTabla_ = std::move(columnasTabla);
}

int InsercionQt::FilasPorLote(int columnas) const {
    // With 7 columns this gives 2000/7 = 285, clamped to 200. With 20 columns it gives 100. With
    // 3000 columns it gives 0, raised to 1. Zero columns count as one.
    return std::clamp(MaximoParametros / std::max(columnas, 1), 1, MaximoFilas);
}

QSqlQuery& InsercionQt::Preparada(const QStringList& columnas, int filas) {
    const auto clave = std::make_pair(columnas, filas);
    auto encontrada = preparadas_.find(clave);
    if (encontrada != preparadas_.end()) return encontrada->second;
    QSqlQuery consulta(base_);
    const QString sql = SentenciaInsercion(tabla_, columnas, filas);
    if (!consulta.prepare(sql)) throw ErrorDeSql(consulta.lastError(), sql);
    return preparadas_.emplace(clave, std::move(consulta)).first->second;
}

void InsercionQt::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    const int porSentencia = FilasPorLote(static_cast<int>(columnas.size()));
    for (qsizetype desde = 0; desde < filas.size(); desde += porSentencia) {
        // Only the last batch can be shorter, so one call uses at most two prepared statements.
        const int cuantas = static_cast<int>(std::min<qsizetype>(porSentencia, filas.size() - desde));
        QSqlQuery& consulta = Preparada(columnas, cuantas);
        int posicion = 0;
        for (int fila = 0; fila < cuantas; ++fila)
            for (const QVariant& valor : filas[desde + fila]) consulta.bindValue(posicion++, valor);
        if (!consulta.exec()) {
            // The error is built before the erase, which destroys the query whose lastError it
            // reads.
            const ErrorSistema error = ErrorDeSql(consulta.lastError(), consulta.lastQuery());
            // After a failed statement psqlODBC may lose track of the
            // statement's server-side plan; a fresh statement avoids it.
            preparadas_.erase(std::make_pair(columnas, cuantas));
            throw error;
        }
    }
}
