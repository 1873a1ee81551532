#include "support/base_prueba.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

struct PruebaConBase::Temporal {
    QTemporaryDir carpeta;
};

std::string NombreMotor(const ::testing::TestParamInfo<Motor>& info) {
    return info.param == Motor::Sqlite ? "Sqlite" : "Postgres";
}

void PruebaConBase::SetUp() {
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
            QSqlQuery(crear).exec(QStringLiteral("PRAGMA user_version = 1"));
            crear.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crear"));
        ObjDatos().BaseDatos(archivoSqlite);
        ObjDatos().Conectar(false, 3);
        ASSERT_TRUE(ObjDatos().Conectado()) << ObjDatos().MotivoDesconexion().toStdString();
        // The fixtures write row by row; a test has no use for the disk
        // flush after each of those little transactions.
        Sql(QStringLiteral("PRAGMA synchronous = OFF"));
    } else {
        ConectarPostgres("UTL_TEST_PG_DSN");
        if (IsSkipped() || HasFatalFailure()) return;
    }
    CrearEsquema();
}

void PruebaConBase::ConectarPostgres(const char* variableDsn) {
    const QString dsn = qEnvironmentVariable(variableDsn);
    if (dsn.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("UTL_REQUIRE_PG"))
            FAIL() << variableDsn << " is not set, and UTL_REQUIRE_PG demands PostgreSQL";
        GTEST_SKIP() << variableDsn << " is not set: no PostgreSQL data source (scripts/test.sh starts one)";
    }
    ObjDatos().Desconectar();
    ObjDatos().BaseDatos(dsn);
    ObjDatos().Usuario(qEnvironmentVariable("UTL_TEST_PG_USER"));
    ObjDatos().Clave(qEnvironmentVariable("UTL_TEST_PG_PASSWORD"));
    ObjDatos().Servidor(QString());
    ObjDatos().Conectar(false, 3);
    ASSERT_TRUE(ObjDatos().Conectado()) << "PostgreSQL data source " << dsn.toStdString()
                                        << " cannot be reached: " << ObjDatos().MotivoDesconexion().toStdString();
}

void PruebaConBase::TearDown() {
    ObjDatos().Desconectar();
}

QString PruebaConBase::ArgumentosConexion() const {
    if (EsSqlite()) return QStringLiteral("@DbName=%1;").arg(archivoSqlite);
    return QStringLiteral("@DbName=%1;@Usuario=%2;@Password=%3;")
        .arg(qEnvironmentVariable("UTL_TEST_PG_DSN"), qEnvironmentVariable("UTL_TEST_PG_USER"),
             qEnvironmentVariable("UTL_TEST_PG_PASSWORD"));
}

void PruebaConBase::Sql(const QString& sql, const QVariantList& parametros) {
    try {
        ObjDatos().ConexionAbierta().Ejecutar(sql, parametros);
    } catch (const ErrorSistema& error) {
        ADD_FAILURE() << error.TextoCompleto().toStdString();
    }
}

QList<QVariantList> PruebaConBase::Filas(const QString& sql, const QVariantList& parametros) {
    QList<QVariantList> filas;
    QSqlQuery consulta(ObjDatos().ConexionAbierta().Base());
    consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
        return filas;
    }
    for (const QVariant& valor : parametros) consulta.addBindValue(valor);
    if (!consulta.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
        return filas;
    }
    while (consulta.next()) {
        QVariantList fila;
        for (int i = 0; i < consulta.record().count(); ++i) fila << consulta.value(i);
        filas << fila;
    }
    return filas;
}

QVariant PruebaConBase::Escalar(const QString& sql, const QVariantList& parametros) {
    const QList<QVariantList> filas = Filas(sql, parametros);
    if (filas.isEmpty() || filas.front().isEmpty()) return {};
    return filas.front().front();
}

long long PruebaConBase::Contar(const QString& tabla, const QString& condicion, const QVariantList& parametros) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla);
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    return Escalar(sql, parametros).toLongLong();
}

void PruebaConBase::Borrar(const QString& tabla) {
    Sql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabla));
}

void PruebaConBase::CrearEsquema() {
    const QString binario = TipoBinario();
    for (const char* tabla : {"V_TA_INTERFACES", "V_TA_INTERFACES_DETALLE", "V_TA_INTERFACES_AsignacionCampos",
                              "V_TA_Interfaces_Equivalencia", "V_TA_INTERFACES_FILTROS", "TA_CONFIGURACION"})
        Borrar(QLatin1String(tabla));
    Sql(QStringLiteral("CREATE TABLE V_TA_INTERFACES (NOMBRE VARCHAR(255), DESCRIPCION VARCHAR(100), "
                       "TIPO CHAR(3), Exporta SMALLINT, ARCHIVO VARCHAR(255), IMPORTE NUMERIC(18,4), "
                       "FECHA_ALTA DATE, ACTIVO SMALLINT, DATOS %1, OBSERVACIONES TEXT)")
            .arg(binario));
    Sql(QStringLiteral("CREATE TABLE V_TA_INTERFACES_DETALLE (INTERFACE VARCHAR(255), ORDEN INTEGER, "
                       "CAMPO VARCHAR(50), LONGITUD INTEGER, DECIMALES SMALLINT, FORMATO CHAR(10), "
                       "VALOR NUMERIC(18,4), FECHA DATE, NOTA TEXT)"));
    Sql(QStringLiteral("CREATE TABLE V_TA_INTERFACES_AsignacionCampos (INTERFACE VARCHAR(255), ORDEN INTEGER, "
                       "CAMPO_ORIGEN VARCHAR(50), CAMPO_DESTINO VARCHAR(50), FACTOR NUMERIC(18,6))"));
    Sql(QStringLiteral("CREATE TABLE V_TA_Interfaces_Equivalencia (INTERFACE VARCHAR(255), CAMPO VARCHAR(50), "
                       "VALOR_ORIGEN VARCHAR(50), VALOR_DESTINO VARCHAR(50))"));
    Sql(QStringLiteral("CREATE TABLE V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE VARCHAR(255), ORDEN INTEGER, "
                       "CAMPO VARCHAR(50), OPERADOR CHAR(2), VALOR VARCHAR(100))"));
    Sql(QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100), VALOR VARCHAR(255))"));
}
