#pragma once

#include "framework/cursor.h"
#include "framework/sentencia_sqlite.h"

#include <vector>

struct sqlite3;

// A cursor over the embedded engine's own interface. Values come back in the
// storage class they are stored in, so text, numbers, empty binary values
// and Nulls survive a copy unchanged.
class CursorSqlite : public Cursor {
public:
    // Prepares `sql` and binds `parametros`; a refusal raises an ErrorSistema
    // and leaves nothing prepared behind.
    CursorSqlite(sqlite3* base, const QString& sql, const QVariantList& parametros);

    bool Siguiente() override;
    int Columnas() const override { return static_cast<int>(nombres_.size()); }
    QString Nombre(int columna) const override { return nombres_[columna]; }
    QMetaType Tipo(int columna) const override { return tipos_[columna]; }
    QVariant Valor(int columna) const override;

    // The prepared statement, standing on the current row: its values can
    // go to another statement of the same database as they are.
    sqlite3_stmt* Manejador() const { return sentencia_.Manejador(); }

private:
    SentenciaSqlite sentencia_;
    std::vector<QString> nombres_;
    std::vector<QMetaType> tipos_;
};
