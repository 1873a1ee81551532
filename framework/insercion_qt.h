#pragma once

#include "framework/insercion.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>
#include <utility>

// Insertion through Qt SQL, for the ODBC data sources other than PostgreSQL,
// and the base of PostgreSQL's own insertion. Each round trip to the server
// is costly, so rows go in multi-row statements.
class InsercionQt : public Insercion {
public:
    InsercionQt(const QSqlDatabase& base, const QString& tabla);

    void Insertar(const QStringList& columnas, const QList<QVariantList>& filas) override;
    int FilasPorLote(int columnas) const override;

protected:
    // For a table whose columns, in its order, are `columnasTabla`.
    InsercionQt(const QSqlDatabase& base, const QString& tabla, QStringList columnasTabla);

    QSqlDatabase base_;
    QString tabla_;

private:
    QSqlQuery& Preparada(const QStringList& columnas, int filas);

    std::map<std::pair<QStringList, int>, QSqlQuery> preparadas_;
};
