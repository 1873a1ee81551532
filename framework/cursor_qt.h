#pragma once

#include "framework/cursor.h"

class Conexion;

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

// A cursor over Qt SQL, for the ODBC data sources other than PostgreSQL (and
// for PostgreSQL when the connection's ODBC handle is not at hand): the
// embedded engine and PostgreSQL have readers of their own.
class CursorQt : public Cursor {
public:
    CursorQt(const Conexion& conexion, const QString& sql, const QVariantList& parametros);

    bool Siguiente() override;
    int Columnas() const override { return registro_.count(); }
    QString Nombre(int columna) const override { return registro_.fieldName(columna); }
    QMetaType Tipo(int columna) const override { return registro_.field(columna).metaType(); }
    QVariant Valor(int columna) const override;

private:
    [[noreturn]] void Fallo();

    const Conexion& conexion_;
    QSqlQuery consulta_;
    QSqlRecord registro_;
    QString sql_;
};
