/*
 * Gives each database test a fresh database and helpers that run SQL on ObjDatos' connection.
 * SetUp makes a temporary folder for the test. It then either creates a SQLite file there or
 * connects to a server engine's data source, which OrigenDeDatos finds. It ends by dropping and
 * recreating the six test tables, and TearDown disconnects. Sql, Consultar and the helpers built
 * on Consultar report errors as non-fatal failures and return empty results, so the test goes on
 * after them. On MariaDB, statements go through EjecutarOdbc; on the other engines they go through
 * the Qt connection.
 */
#include "support/base_prueba.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "support/odbc_prueba.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

// Holds the QTemporaryDir behind a pointer, so the folder and the SQLite file in it are removed
// when the last owner lets it go.
struct PruebaConBase::Temporal {
    QTemporaryDir carpeta;
};

// Gives the test-name suffix for each engine: Motor::Postgres names the instance "Postgres". A
// value outside the enum falls through to "Desconocido".
std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info) {
    switch (info.param) {
    case Motor::Sqlite: return "Sqlite";
    case Motor::Postgres: return "Postgres";
    case Motor::MariaDb: return "MariaDb";
    }
    return "Desconocido";
}

// Every motor other than MariaDb, Sqlite included, gets the PostgreSQL entry. Both entries are
// built on the first call and live for the rest of the program.
const ServidorDePrueba& Servidor(Motor motor) {
    static const ServidorDePrueba postgres{"PostgreSQL",       "UTL_TEST_PG_DSN", "UTL_TEST_PG_USER",
                                           "UTL_TEST_PG_PASSWORD", "UTL_TEST_PG_DIR", "UTL_REQUIRE_PG",
                                           "pg-test-server.sh"};
    static const ServidorDePrueba mariadb{"MariaDB",           "UTL_TEST_MARIA_DSN", "UTL_TEST_MARIA_USER",
                                          "UTL_TEST_MARIA_PASSWORD", "UTL_TEST_MARIA_DIR", "UTL_REQUIRE_MARIA",
                                          "mariadb-test-server.sh"};
    return motor == Motor::MariaDb ? mariadb : postgres;
}

namespace {
// The engine's data source is missing: a failure when the engine is demanded,
// else a skip with the reason.
void SinOrigen(const ServidorDePrueba& servidor, const char* variableDsn) {
    // FAIL() returns from this function at once, so a demanded engine never reaches the skip
    // below. Either way, the caller only learns the outcome from the test's state.
    if (!qEnvironmentVariableIsEmpty(servidor.variableExigido)) {
        FAIL() << variableDsn << " is not set, and " << servidor.variableExigido << " demands " << servidor.nombre;
    }
    GTEST_SKIP() << variableDsn << " is not set: no " << servidor.nombre << " data source (scripts/test.sh starts one)";
}
}  // namespace

std::optional<QString> OrigenDeDatos(Motor motor, const char* variableDsn) {
    const ServidorDePrueba& servidor = Servidor(motor);
    // With no variable named, the engine's standard data source variable is read. A variable that
    // is set but empty counts as unset.
    if (variableDsn == nullptr) variableDsn = servidor.variableDsn;
    const QString dsn = qEnvironmentVariable(variableDsn);
    if (!dsn.isEmpty()) return dsn;
    SinOrigen(servidor, variableDsn);
    return std::nullopt;
}

void PruebaConBase::SetUp() {
    // A new temporary folder is made on every SetUp, and the assertion stops the test when it
    // could not be created.
    temporal_ = std::make_shared<Temporal>();
    ASSERT_TRUE(temporal_->carpeta.isValid());
    carpetaTemporal = temporal_->carpeta.path();
    if (EsSqlite()) {
        archivoSqlite = QDir(carpetaTemporal).filePath(QStringLiteral("prueba.db"));
        {
            // The program never creates a database file; the test does.
            QSqlDatabase crear = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crear"));
            crear.setDatabaseName(archivoSqlite);
            ASSERT_TRUE(crear.open());
            // Sets user_version to 1 through a throwaway connection named "crear", before ObjDatos
            // ever opens the file.
            QSqlQuery(crear).exec(QStringLiteral("PRAGMA user_version = 1"));
            crear.close();
        }
        // The block above has destroyed the last handle to "crear", so removing the connection
        // does not leave it in use.
        QSqlDatabase::removeDatabase(QStringLiteral("crear"));
        // ObjDatos is pointed at the new file and must report Conectado; otherwise the assertion
        // prints its MotivoDesconexion.
        ObjDatos().BaseDatos(archivoSqlite);
        ObjDatos().Conectar(false, 3);
        ASSERT_TRUE(ObjDatos().Conectado()) << ObjDatos().MotivoDesconexion().toStdString();
        // The fixtures write row by row; a test has no use for the disk
        // flush after each of those little transactions.
        Sql(QStringLiteral("PRAGMA synchronous = OFF"));
    } else {
        ConectarServidor();
        // ASSERT, FAIL and GTEST_SKIP inside ConectarServidor only leave that method. SetUp
        // therefore checks the test's state before it touches any table.
        if (IsSkipped() || HasFatalFailure()) return;
    }
    CrearEsquema();
}

void PruebaConBase::ConectarServidor(const char* variableDsn) {
    const std::optional<QString> dsn = OrigenDeDatos(motor(), variableDsn);
    // With no data source, OrigenDeDatos has already failed or skipped the test.
    if (!dsn) return;
    // The earlier connection is dropped first, so the new data source, user and password are used
    // by the Conectar below.
    ObjDatos().Desconectar();
    ObjDatos().BaseDatos(*dsn);
    ObjDatos().Usuario(UsuarioServidor());
    ObjDatos().Clave(ClaveServidor());
    ObjDatos().Servidor(QString());
    ObjDatos().Conectar(false, 3);
    ASSERT_TRUE(ObjDatos().Conectado()) << Servidor(motor()).nombre << " data source " << dsn->toStdString()
                                        << " cannot be reached: " << ObjDatos().MotivoDesconexion().toStdString();
}

void PruebaConBase::TearDown() {
    ObjDatos().Desconectar();
}

QString PruebaConBase::UsuarioServidor() const {
    // Empty on SQLite. A server engine reads its user variable, which may itself be empty.
    return EsSqlite() ? QString() : qEnvironmentVariable(Servidor(motor()).variableUsuario);
}

QString PruebaConBase::ClaveServidor() const {
    return EsSqlite() ? QString() : qEnvironmentVariable(Servidor(motor()).variableClave);
}

QString PruebaConBase::ArgumentosConexion() const {
    // On SQLite this gives "@DbName=<temporary folder>/prueba.db;". A server engine always reads
    // the standard data source variable, even after ConectarServidor has reached another data
    // source.
    if (EsSqlite()) return QStringLiteral("@DbName=%1;").arg(archivoSqlite);
    return QStringLiteral("@DbName=%1;@Usuario=%2;@Password=%3;")
        .arg(qEnvironmentVariable(Servidor(motor()).variableDsn), UsuarioServidor(), ClaveServidor());
}

// A value outside the enum gives an empty type name.
QString PruebaConBase::TipoBinario() const {
    switch (motor()) {
    case Motor::Sqlite: return QStringLiteral("BLOB");
    case Motor::Postgres: return QStringLiteral("BYTEA");
    case Motor::MariaDb: return QStringLiteral("LONGBLOB");
    }
    return {};
}

QString PruebaConBase::TipoTexto() const {
    return EsMariaDb() ? QStringLiteral("LONGTEXT") : QStringLiteral("TEXT");
}

QString PruebaConBase::OpcionesTabla() const {
    return EsMariaDb() ? QStringLiteral(" ENGINE=InnoDB") : QString();
}

// Concatenar("'C'", "i") gives "CONCAT('C', i)" on MariaDB and "'C' || i" on the other engines.
QString PruebaConBase::Concatenar(const QString& a, const QString& b) const {
    return EsMariaDb() ? QStringLiteral("CONCAT(%1, %2)").arg(a, b) : QStringLiteral("%1 || %2").arg(a, b);
}

// Both ErrorSistema and std::runtime_error become non-fatal failures, so the test continues after
// a bad statement.
void PruebaConBase::Sql(const QString& sql, const QVariantList& parametros) {
    try {
        if (EsMariaDb())
            EjecutarOdbc(ObjDatos().ConexionAbierta().Base(), sql, parametros);
        else
            ObjDatos().ConexionAbierta().Ejecutar(sql, parametros);
    } catch (const ErrorSistema& error) {
        ADD_FAILURE() << error.TextoCompleto().toStdString();
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
    }
}

// On MariaDB the columns and rows come straight from EjecutarOdbc. A std::runtime_error leaves
// both empty.
PruebaConBase::Consulta PruebaConBase::Consultar(const QString& sql, const QVariantList& parametros) {
    Consulta resultado;
    if (EsMariaDb()) {
        // Qt's ODBC driver does not read or bind MariaDB's text exactly.
        try {
            ResultadoOdbc odbc = EjecutarOdbc(ObjDatos().ConexionAbierta().Base(), sql, parametros);
            resultado.columnas = std::move(odbc.columnas);
            resultado.filas = std::move(odbc.filas);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what();
        }
        return resultado;
    }
    QSqlQuery consulta(ObjDatos().ConexionAbierta().Base());
    // HighPrecision keeps NUMERIC values such as 12345678901234.5678 from being converted to
    // doubles, which would lose digits.
    consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    consulta.setForwardOnly(true);
    // A prepare or exec error is reported together with the statement. The result then has no
    // columns and no rows.
    if (!consulta.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
        return resultado;
    }
    // Parameters bind by position, one per '?', in list order.
    for (const QVariant& valor : parametros) consulta.addBindValue(valor);
    if (!consulta.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
        return resultado;
    }
    // The record is read once after exec, so the column names are known even when no row follows.
    const QSqlRecord registro = consulta.record();
    for (int i = 0; i < registro.count(); ++i) resultado.columnas << registro.fieldName(i);
    while (consulta.next()) {
        QVariantList fila;
        for (int i = 0; i < registro.count(); ++i) fila << consulta.value(i);
        resultado.filas << fila;
    }
    return resultado;
}

QList<QVariantList> PruebaConBase::Filas(const QString& sql, const QVariantList& parametros) {
    return Consultar(sql, parametros).filas;
}

QVariant PruebaConBase::Escalar(const QString& sql, const QVariantList& parametros) {
    const QList<QVariantList> filas = Filas(sql, parametros);
    // With no row, or a row with no column, the result is an invalid QVariant; Contar turns that
    // into 0.
    if (filas.isEmpty() || filas.front().isEmpty()) return {};
    return filas.front().front();
}

long long PruebaConBase::Contar(const QString& tabla, const QString& condicion, const QVariantList& parametros) {
    // Contar("T", "A = ?", {1}) runs "SELECT COUNT(*) FROM T WHERE A = ?" with 1 bound. An empty
    // condition counts every row.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla);
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    return Escalar(sql, parametros).toLongLong();
}

void PruebaConBase::Borrar(const QString& tabla) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabla));
}

void PruebaConBase::CrearTabla(const QString& tabla, const QString& columnas) {
    // CrearTabla("T", "A INTEGER") runs "CREATE TABLE T (A INTEGER) ENGINE=InnoDB" on MariaDB, and
    // the same statement without the suffix elsewhere.
    Sql(QStringLiteral("CREATE TABLE %1 (%2)%3").arg(tabla, columnas, OpcionesTabla()));
}

void PruebaConBase::CrearEsquema() {
    // Every table is dropped before any is created, so a server database keeps no rows from an
    // earlier test.
    for (const char* tabla : {"V_TA_INTERFACES", "V_TA_INTERFACES_DETALLE", "V_TA_INTERFACES_AsignacionCampos",
                              "V_TA_Interfaces_Equivalencia", "V_TA_INTERFACES_FILTROS", "TA_CONFIGURACION"})
        Borrar(QLatin1String(tabla));
    // DATOS and OBSERVACIONES take the engine's binary and long-text types; the other columns use
    // types every engine accepts.
    CrearTabla(QStringLiteral("V_TA_INTERFACES"),
               QStringLiteral("NOMBRE VARCHAR(255), DESCRIPCION VARCHAR(100), TIPO CHAR(3), Exporta SMALLINT, "
                              "ARCHIVO VARCHAR(255), IMPORTE NUMERIC(18,4), FECHA_ALTA DATE, ACTIVO SMALLINT, "
                              "DATOS %1, OBSERVACIONES %2")
                   .arg(TipoBinario(), TipoTexto()));
    CrearTabla(QStringLiteral("V_TA_INTERFACES_DETALLE"),
               QStringLiteral("INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO VARCHAR(50), LONGITUD INTEGER, "
                              "DECIMALES SMALLINT, FORMATO CHAR(10), VALOR NUMERIC(18,4), FECHA DATE, NOTA %1")
                   .arg(TipoTexto()));
    CrearTabla(QStringLiteral("V_TA_INTERFACES_AsignacionCampos"),
               QStringLiteral("INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO_ORIGEN VARCHAR(50), "
                              "CAMPO_DESTINO VARCHAR(50), FACTOR NUMERIC(18,6)"));
    CrearTabla(QStringLiteral("V_TA_Interfaces_Equivalencia"),
               QStringLiteral("INTERFACE VARCHAR(255), CAMPO VARCHAR(50), VALOR_ORIGEN VARCHAR(50), VALOR_DESTINO VARCHAR(50)"));
    CrearTabla(QStringLiteral("V_TA_INTERFACES_FILTROS"),
               QStringLiteral("NOMBRE_INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO VARCHAR(50), OPERADOR CHAR(2), "
                              "VALOR VARCHAR(100)"));
    CrearTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE VARCHAR(100), VALOR VARCHAR(255)"));
}
