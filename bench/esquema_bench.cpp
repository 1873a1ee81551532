/*
 * Creates, fills, counts, deletes and copies the benchmark's five interface tables through the
 * program's open connection. Each table is described as data: its name, its key column, and
 * columns with a type and a fill expression in the row counter i. Every statement is built from
 * those descriptions, and the differences between SQLite, MariaDB and PostgreSQL are confined to
 * Fecha and Llenar. ErrorSistema from the connection becomes std::runtime_error carrying its full
 * text. Each write of rows runs inside a TransaccionSimple that rolls back unless confirmed. The
 * order of tablas_ matches the order of every array of row counts.
 */
#include "bench/esquema_bench.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"

#include "framework/cursor.h"

#include <QStringList>
#include <stdexcept>

namespace {

// Every `cada`-th row holds a Null in the column.
QString ConNulos(int cada, const QString& valor) {
    // Example: ConNulos(3, "i") gives CASE WHEN i % 3 = 0 THEN NULL ELSE i END, so rows 3, 6, 9,
    // ... hold a Null, a third of all rows.
    return QStringLiteral("CASE WHEN i % ") + QString::number(cada) + QStringLiteral(" = 0 THEN NULL ELSE ") + valor +
           QStringLiteral(" END");
}

// Every statement goes to the connection that ObjDatos holds open; nothing here opens or closes
// it.
Conexion& Abierta() {
    return ObjDatos().ConexionAbierta();
}

void Ejecutar(const QString& sql, const QVariantList& parametros = {}) {
    try {
        Abierta().Ejecutar(sql, parametros);
    } catch (const ErrorSistema& error) {
        throw std::runtime_error(error.TextoCompleto().toStdString());
    }
}

// Returns the first column of the first row as a number. A query with no row raises runtime_error
// with the query's text; that error passes the ErrorSistema handler unchanged.
long long Escalar(const QString& sql, const QVariantList& parametros) {
    try {
        const std::unique_ptr<Cursor> cursor = Abierta().AbrirCursor(sql, parametros);
        if (!cursor->Siguiente()) throw std::runtime_error((sql + QStringLiteral(": no row")).toStdString());
        return cursor->Valor(0).toLongLong();
    } catch (const ErrorSistema& error) {
        throw std::runtime_error(error.TextoCompleto().toStdString());
    }
}

// Begins a transaction; rolls it back unless committed.
class TransaccionSimple {
public:
    // Starts the transaction at construction, so a failure to begin throws before any statement
    // runs.
    TransaccionSimple() {
        try {
            Abierta().IniciarTransaccion();
        } catch (const ErrorSistema& error) {
            throw std::runtime_error(error.TextoCompleto().toStdString());
        }
    }
    // This destructor runs while unwinding after a failed statement, so it must swallow
    // ErrorSistema: a destructor that threw during unwinding would call std::terminate.
    ~TransaccionSimple() {
        if (abierta_) {
            try {
                Abierta().DeshacerTransaccion();
            } catch (const ErrorSistema&) {
                // Nothing more can be done for a transaction that is gone.
            }
        }
    }
    TransaccionSimple(const TransaccionSimple&) = delete;
    TransaccionSimple& operator=(const TransaccionSimple&) = delete;

    void Confirmar() {
        try {
            Abierta().ConfirmarTransaccion();
        } catch (const ErrorSistema& error) {
            throw std::runtime_error(error.TextoCompleto().toStdString());
        }
        // Cleared only after the commit returns; if the commit throws, the destructor still
        // attempts a rollback.
        abierta_ = false;
    }

private:
    bool abierta_ = true;
};

// The key comes first, in the same order as Llenar's values, where the key's value precedes the
// column expressions.
QStringList NombresColumnas(const TablaBench& tabla) {
    QStringList nombres{tabla.clave};
    for (const ColumnaBench& columna : tabla.columnas) nombres << columna.nombre;
    return nombres;
}

}  // namespace

// Fecha reads motor_, which the initializer list has already set before the table entries below
// call it.
EsquemaBench::EsquemaBench(MotorBench motor) : motor_(motor) {
    const auto nulos = ConNulos;
    // The order here is the order of FilasPorTabla's counts and Contar's results: the header table
    // first, then detail, field assignment, equivalence and filters. Llenar, LlenarInterface and
    // Contar index both arrays by position.
    tablas_ = {{
        {QStringLiteral("V_TA_INTERFACES"), QStringLiteral("NOMBRE"),
         {
             {"DESCRIPCION", "VARCHAR(100)", "'Interface de prueba número ' || i"},
             {"TIPO", "CHAR(3)", "'EXP'"},
             {"Exporta", "SMALLINT", "CASE WHEN i % 2 = 1 THEN NULL ELSE 1 END"},
             {"ARCHIVO", "VARCHAR(255)", "'C:\\INTERFACES\\ARCHIVO_' || i || '.TXT'"},
             {"IMPORTE", "NUMERIC(18,4)", "i * 10.5"},
             {"FECHA_ALTA", "DATE", Fecha("i % 3000")},
             {"ACTIVO", "SMALLINT", "1"},
             {"SEPARADOR", "CHAR(1)", "';'"},
             {"OBSERVACIONES", "TEXT", nulos(2, "'Observaciones de la interface ' || i")},
             {"VERSION", "INTEGER", "i"},
         }},
        {QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE"),
         {
             {"ORDEN", "INTEGER", "i"},
             {"CAMPO", "VARCHAR(50)", "'CAMPO_' || i"},
             {"LONGITUD", "INTEGER", nulos(7, "i % 250")},
             {"DECIMALES", "SMALLINT", "i % 5"},
             {"FORMATO", "CHAR(10)", "substr('NCFDX', (i % 5) + 1, 1)"},
             {"VALOR", "NUMERIC(18,4)", nulos(9, "i * 1.2345")},
             {"FECHA", "DATE", nulos(11, Fecha("i % 1000"))},
             {"NOTA", "TEXT",
              nulos(5, "'Nota de la fila ' || i || ': importación de campos con acentos (áéíóú, ñ) "
                       "y un texto algo más largo que el de las demás columnas.'")},
             {"OBLIGATORIO", "SMALLINT", "i % 2"},
             {"POSICION", "INTEGER", "i * 10"},
             {"DESCRIPCION", "VARCHAR(100)", "'Descripción del campo ' || i"},
             {"TIPO", "CHAR(1)", "substr('NCDF', (i % 4) + 1, 1)"},
         }},
        {QStringLiteral("V_TA_INTERFACES_AsignacionCampos"), QStringLiteral("INTERFACE"),
         {
             {"ORDEN", "INTEGER", "i"},
             {"CAMPO_ORIGEN", "VARCHAR(50)", "'ORIGEN_' || i"},
             {"CAMPO_DESTINO", "VARCHAR(50)", nulos(6, "'DESTINO_' || i")},
             {"FACTOR", "NUMERIC(18,4)", "(i % 1000) * 0.0125"},
             {"DESDE", "DATE", Fecha("i % 365")},
             {"HASTA", "DATE", nulos(4, Fecha("i % 365 + 30"))},
             {"FORMULA", "TEXT", nulos(3, "'[ORIGEN_' || i || '] * 1.21'")},
             {"REDONDEO", "SMALLINT", "i % 3"},
             {"TIPO", "CHAR(3)", "substr('SUMPROMAXMIN', (i % 4) * 3 + 1, 3)"},
             {"ACTIVO", "SMALLINT", "1"},
         }},
        {QStringLiteral("V_TA_Interfaces_Equivalencia"), QStringLiteral("INTERFACE"),
         {
             {"CAMPO", "VARCHAR(50)", "'CAMPO_' || (i % 40)"},
             {"VALOR_ORIGEN", "VARCHAR(50)", "'O' || i"},
             {"VALOR_DESTINO", "VARCHAR(50)", nulos(8, "'D' || i")},
             {"ORDEN", "INTEGER", "i"},
             {"IMPORTE_MINIMO", "NUMERIC(18,4)", nulos(5, "i * 0.5")},
             {"IMPORTE_MAXIMO", "NUMERIC(18,4)", "i * 2.75"},
             {"VIGENCIA", "DATE", nulos(3, Fecha("i % 700"))},
             {"COMENTARIO", "TEXT", "'Equivalencia número ' || i"},
             {"CODIGO", "CHAR(6)", "'C' || (i % 1000)"},
         }},
        {QStringLiteral("V_TA_INTERFACES_FILTROS"), QStringLiteral("NOMBRE_INTERFACE"),
         {
             {"ORDEN", "INTEGER", "i"},
             {"CAMPO", "VARCHAR(50)", "'CAMPO_' || (i % 25)"},
             {"OPERADOR", "CHAR(2)", "substr('= <>>=<=', (i % 4) * 2 + 1, 2)"},
             {"VALOR", "VARCHAR(100)", "'valor ' || i"},
             {"VALOR_HASTA", "VARCHAR(100)", nulos(2, "'hasta ' || i")},
             {"NUMERO", "NUMERIC(18,4)", nulos(7, "i * 0.125")},
             {"FECHA_DESDE", "DATE", Fecha("i % 500")},
             {"FECHA_HASTA", "DATE", nulos(2, Fecha("i % 500 + 10"))},
             {"CONECTOR", "CHAR(3)", "CASE WHEN i % 2 = 0 THEN 'Y' ELSE 'O' END"},
             {"NEGADO", "SMALLINT", "i % 2"},
             {"PRIORIDAD", "INTEGER", "i % 10"},
             {"EXPRESION", "TEXT", nulos(4, "'CAMPO_' || (i % 25) || ' entre ' || i || ' y ' || (i + 100)")},
             {"GRUPO", "INTEGER", nulos(10, "i % 50")},
             {"ACTIVO", "SMALLINT", "1"},
         }},
    }};
}

QString EsquemaBench::Fecha(const QString& dias) const {
    // Each engine gets its own form of the same date: dias days after 2020-01-01. The last form, a
    // date plus an integer, is used for PostgreSQL.
    if (motor_ == MotorBench::Sqlite) return QStringLiteral("date('2020-01-01', '+' || (%1) || ' days')").arg(dias);
    if (motor_ == MotorBench::MariaDb) return QStringLiteral("DATE_ADD(DATE '2020-01-01', INTERVAL (%1) DAY)").arg(dias);
    return QStringLiteral("(DATE '2020-01-01' + (%1))").arg(dias);
}

std::array<long long, 5> EsquemaBench::FilasPorTabla(long long hijas) {
    // Detail rows are the most, filters the fewest, as in real interfaces.
    const long long detalle = hijas * 40 / 100;
    const long long asignacion = hijas * 25 / 100;
    const long long equivalencia = hijas * 20 / 100;
    return {1, detalle, asignacion, equivalencia, hijas - detalle - asignacion - equivalencia};
}

void EsquemaBench::Crear() const {
    // MariaDB reads || as a logical OR unless PIPES_AS_CONCAT is on. The fill expressions join
    // texts with ||, so the mode is added to this session before any table is filled.
    if (motor_ == MotorBench::MariaDb) Ejecutar(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',PIPES_AS_CONCAT')"));
    // Dropping first lets Crear run on a database that already holds the tables.
    Eliminar();
    for (const TablaBench& tabla : tablas_) {
        // The key column is VARCHAR(255) in every table and is created with no key or index, so
        // the same name may appear in many rows.
        QStringList definiciones{tabla.clave + QStringLiteral(" VARCHAR(255)")};
        for (const ColumnaBench& columna : tabla.columnas) definiciones << columna.nombre + u' ' + columna.tipo;
        Ejecutar(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla.tabla, definiciones.join(QStringLiteral(", "))));
    }
    // The settings the program reads at start-up, as a company's database
    // holds them: the start-up measured is the one an operator waits for.
    Ejecutar(QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100), VALOR VARCHAR(255))"));
    // These rows are not part of tablas_, so Contar, Borrar and CopiarConSql never touch them;
    // only Eliminar drops the table.
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES "
                            "('MostrarStockenConsultas', 'SI'), ('TituloClientes', 'Clientes'), "
                            "('TituloProveedores', 'Proveedores'), ('EXIGECLAVECONSULTALIKEARTICULOS', 'NO'), "
                            "('UsaConsultaLike', 'SI'), ('CantidadDecimales', '2'), "
                            "('UsaMultilesMonedas', 'NO'), ('ModuloOrdenDeTrabajo', 'NO')"));
}

void EsquemaBench::Eliminar() const {
    // IF EXISTS lets this run on a database where the tables were never created.
    for (const TablaBench& tabla : tablas_) Ejecutar(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabla.tabla));
    Ejecutar(QStringLiteral("DROP TABLE IF EXISTS TA_CONFIGURACION"));
}

void EsquemaBench::Llenar(const TablaBench& tabla, const QString& valorClave, long long filas,
                          const QVariantList& parametros) const {
    // This early return is needed because the SQLite series below always yields at least the row i
    // = 1, so a count of 0 would otherwise write one row.
    if (filas <= 0) return;
    QStringList valores{valorClave};
    for (const ColumnaBench& columna : tabla.columnas) valores << columna.valor;
    const QString columnas = NombresColumnas(tabla).join(QStringLiteral(", "));
    const QString seleccion = valores.join(QStringLiteral(", "));
    // On each engine the counter i comes from a series 1..filas, and every value expression is
    // evaluated once per i inside a single INSERT ... SELECT. Example: filas = 3 writes rows for i
    // = 1, 2 and 3.
    if (motor_ == MotorBench::Sqlite)
        Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO %2 (%3) SELECT %4 FROM n")
                     .arg(filas)
                     .arg(tabla.tabla, columnas, seleccion),
                 parametros);
    else if (motor_ == MotorBench::MariaDb)
        // The sequence engine's table of the numbers 1 to N; || joins texts
        // under PIPES_AS_CONCAT, which the bench's own session turns on.
        Ejecutar(QStringLiteral("INSERT INTO %2 (%3) SELECT %4 FROM (SELECT seq AS i FROM seq_1_to_%1) AS n")
                     .arg(filas)
                     .arg(tabla.tabla, columnas, seleccion),
                 parametros);
    else
        Ejecutar(QStringLiteral("INSERT INTO %2 (%3) SELECT %4 FROM generate_series(1, %1) AS n(i)")
                     .arg(filas)
                     .arg(tabla.tabla, columnas, seleccion),
                 parametros);
}

void EsquemaBench::LlenarInterface(const QString& nombre, long long hijas) const {
    const std::array<long long, 5> filas = FilasPorTabla(hijas);
    TransaccionSimple transaccion;
    // The key's value is a ? placeholder bound to nombre, so every row of all five tables gets
    // that same name, and all five writes commit or roll back together.
    for (std::size_t t = 0; t < tablas_.size(); ++t) Llenar(tablas_[t], QStringLiteral("?"), filas[t], {nombre});
    transaccion.Confirmar();
}

void EsquemaBench::LlenarCabeceras(long long cantidad) const {
    TransaccionSimple transaccion;
    // No parameters are used here because the key is an expression in i. Example: i = 7 gives
    // LISTA_7, and i = 10 gives '  LISTA_10 ' with blanks around it.
    Llenar(tablas_[0], QStringLiteral("CASE WHEN i % 10 = 0 THEN '  LISTA_' || i || ' ' ELSE 'LISTA_' || i END"),
           cantidad, {});
    transaccion.Confirmar();
}

std::array<long long, 5> EsquemaBench::Contar(const QString& nombre) const {
    std::array<long long, 5> filas{};
    // This compares the key exactly, unlike CopiarConSql's trimmed comparison, so a name stored
    // with blanks around it is not counted under the bare name.
    for (std::size_t t = 0; t < tablas_.size(); ++t)
        filas[t] = Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tablas_[t].tabla, tablas_[t].clave),
                           {nombre});
    return filas;
}

void EsquemaBench::Borrar(const QString& nombre) const {
    TransaccionSimple transaccion;
    for (const TablaBench& tabla : tablas_)
        Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla.tabla, tabla.clave), {nombre});
    transaccion.Confirmar();
}

void EsquemaBench::CopiarConSql(const QString& origen, const QString& nuevo) const {
    TransaccionSimple transaccion;
    for (const TablaBench& tabla : tablas_) {
        QStringList otras;
        for (const ColumnaBench& columna : tabla.columnas) otras << columna.nombre;
        // The first ? is the new name, placed where the key column goes; the second is the source
        // name, compared with the stored key trimmed at both ends, so a stored '  X ' is copied as
        // source X. Each table is read and written by the same statement.
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT ?, %3 FROM %1 WHERE LTRIM(RTRIM(%4))=?")
                     .arg(tabla.tabla, NombresColumnas(tabla).join(QStringLiteral(", ")),
                          otras.join(QStringLiteral(", ")), tabla.clave),
                 {nuevo, origen});
    }
    transaccion.Confirmar();
}
