#include "framework/cursor_qt.h"

#include "framework/sql_error.h"

CursorQt::CursorQt(const QSqlDatabase& base, const QString& sql, const QVariantList& parametros)
    : consulta_(base), sql_(sql) {
    consulta_.setForwardOnly(true);
    // The default policy reads NUMERIC columns into doubles and rounds them.
    consulta_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!consulta_.prepare(sql)) throw ErrorDeSql(consulta_.lastError(), sql);
    for (const QVariant& valor : parametros) consulta_.addBindValue(valor);
    if (!consulta_.exec()) throw ErrorDeSql(consulta_.lastError(), sql);
    registro_ = consulta_.record();
}

bool CursorQt::Siguiente() {
    if (consulta_.next()) return true;
    if (consulta_.lastError().isValid()) throw ErrorDeSql(consulta_.lastError(), sql_);
    return false;
}

QVariant CursorQt::Valor(int columna) const {
    QVariant valor = consulta_.value(columna);
    if (valor.isNull()) {
        // Keep the column's type on a Null, so that the caller knows what an
        // empty value of it would be.
        const QMetaType tipo = registro_.field(columna).metaType();
        return tipo.isValid() ? QVariant(tipo) : valor;
    }
    return valor;
}
