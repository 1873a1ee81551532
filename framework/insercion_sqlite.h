#pragma once

#include "framework/insercion.h"

#include <map>

struct sqlite3;
struct sqlite3_stmt;

// Insertion through the embedded engine's own interface: one prepared
// statement per set of columns, run once per row, values bound in their
// storage class.
class InsercionSqlite : public Insercion {
public:
    InsercionSqlite(sqlite3* base, const QString& tabla);
    ~InsercionSqlite() override;
    InsercionSqlite(const InsercionSqlite&) = delete;
    InsercionSqlite& operator=(const InsercionSqlite&) = delete;

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int) const override { return 256; }

private:
    sqlite3_stmt* Preparada(const QStringList& columnas);

    sqlite3* base_;
    QString tabla_;
    std::map<QStringList, sqlite3_stmt*> preparadas_;
    QStringList ultimasColumnas_;
    sqlite3_stmt* ultima_ = nullptr;
};
