#include "framework/cursor_qt.h"

#include "framework/conexion.h"
#include "framework/sql_error.h"

CursorQt::CursorQt(const Conexion& conexion, const QString& sql, const QVariantList& parametros)
    : conexion_(conexion), consulta_(conexion.Base()), sql_(sql) {
    consulta_.setForwardOnly(true);
    // The default policy reads NUMERIC columns into doubles and rounds them.
    consulta_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!consulta_.prepare(sql)) Fallo();
    for (const QVariant& valor : parametros) consulta_.addBindValue(valor);
    if (!consulta_.exec()) Fallo();
    registro_ = consulta_.record();
}

void CursorQt::Fallo() {
    const ErrorSistema error = ErrorDeSql(consulta_.lastError(), sql_);
    consulta_.finish();
    conexion_.TrasFallo();
    throw error;
}

bool CursorQt::Siguiente() {
    if (consulta_.next()) return true;
    if (consulta_.lastError().isValid()) Fallo();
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
