#pragma once

#include "framework/cursor.h"

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A cursor over the embedded engine's own interface. Values come back in the
// storage class they are stored in, so text, numbers, empty binary values
// and Nulls survive a copy unchanged.
class CursorSqlite : public Cursor {
public:
    CursorSqlite(sqlite3* base, const QString& sql, const QVariantList& parametros);
    ~CursorSqlite() override;
    CursorSqlite(const CursorSqlite&) = delete;
    CursorSqlite& operator=(const CursorSqlite&) = delete;

    bool Siguiente() override;
    int Columnas() const override { return static_cast<int>(nombres_.size()); }
    QString Nombre(int columna) const override { return nombres_[columna]; }
    QMetaType Tipo(int columna) const override { return tipos_[columna]; }
    QVariant Valor(int columna) const override;

private:
    sqlite3* base_;
    sqlite3_stmt* sentencia_ = nullptr;
    QString sql_;
    std::vector<QString> nombres_;
    std::vector<QMetaType> tipos_;
};

// Binds `valor` to the parameter `indice` (1-based) of a prepared statement
// of the embedded engine, keeping its storage class; returns the engine's code.
int EnlazarValorSqlite(sqlite3_stmt* sentencia, int indice, const QVariant& valor);
