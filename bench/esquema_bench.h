#pragma once

#include "bench/motor_bench.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>

// The interface the benchmark copies, and the name its copies bear.
inline const QString InterfaceOrigen = QStringLiteral("ORIGEN BENCH");
inline const QString InterfaceCopia = QStringLiteral("COPIA BENCH");

// One column of a benchmark table: its SQL type and the expression that
// fills it, written in terms of the row counter `i` (1, 2, 3, ...).
struct ColumnaBench {
    QString nombre;
    QString tipo;
    QString valor;
};

// One of the five interface tables as the benchmark builds it.
struct TablaBench {
    QString tabla;
    QString clave;                  // the column that names the interface
    QList<ColumnaBench> columnas;   // every column but the key
};

// The five interface tables with 10 to 15 columns of mixed types (integers,
// NUMERIC(18,4), VARCHAR, CHAR(n), DATE, TEXT, a share of Nulls), and the
// statements that fill, count, delete and copy their rows on one engine.
// Everything runs on the program's connection (ObjDatos).
class EsquemaBench {
public:
    explicit EsquemaBench(MotorBench motor);

    const std::array<TablaBench, 5>& Tablas() const { return tablas_; }

    // Rows per table for an interface of `hijas` child rows: one header,
    // the child rows spread over the four child tables.
    static std::array<long long, 5> FilasPorTabla(long long hijas);

    // Drops and creates the five tables, empty.
    void Crear() const;
    // Drops the five tables.
    void Eliminar() const;
    // Writes an interface named `nombre` with `hijas` child rows.
    void LlenarInterface(const QString& nombre, long long hijas) const;
    // Writes `cantidad` header rows named LISTA_000001 and on (some with
    // blanks around the name, as stored names sometimes are).
    void LlenarCabeceras(long long cantidad) const;
    // Rows of the interface `nombre` (exact key) per table.
    std::array<long long, 5> Contar(const QString& nombre) const;
    // Deletes every row of the interface `nombre` (exact key).
    void Borrar(const QString& nombre) const;

    // The database's own copy of interface `origen` under `nuevo`: one
    // INSERT ... SELECT per table, all five in one transaction. Selects the
    // source rows with the same trimmed-key condition as the program's copy.
    void CopiarConSql(const QString& origen, const QString& nuevo) const;

private:
    void Llenar(const TablaBench& tabla, const QString& valorClave, long long filas,
                const QVariantList& parametros) const;
    QString Fecha(const QString& dias) const;

    MotorBench motor_;
    std::array<TablaBench, 5> tablas_;
};
