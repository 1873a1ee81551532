#pragma once

#include "framework/insercion.h"
#include "framework/sentencia_sqlite.h"

#include <map>

struct sqlite3;

// Insertion through the embedded engine's own interface: one prepared
// statement per set of columns, run once per row, values bound in their
// storage class.
class InsercionSqlite : public Insercion {
public:
    InsercionSqlite(sqlite3* base, const QString& tabla);

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int) const override { return 256; }
    // From a reader of the same database: each value bound as the reader
    // holds it.
    std::unique_ptr<InsercionDirecta> AbrirDirecta(const Cursor& origen, const QStringList& columnas,
                                                   const std::vector<ColumnaDirecta>& valores) override;

private:
    SentenciaSqlite& Preparada(const QStringList& columnas);

    sqlite3* base_;
    QString tabla_;
    std::map<QStringList, SentenciaSqlite> preparadas_;
    QStringList ultimasColumnas_;
    SentenciaSqlite* ultima_ = nullptr;
};
