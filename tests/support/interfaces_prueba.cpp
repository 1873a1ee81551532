#include "support/interfaces_prueba.h"

#include "copy/tablas_interface.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "support/odbc_prueba.h"
#include <QSqlDatabase>
#include <algorithm>
#include <stdexcept>

namespace {
// MariaDB: the second session that keeps a detail row refused, and its lock.
const QString SesionRechazo = QStringLiteral("rechazo_detalle");
// The name of the server-wide lock; while any session holds it, the MariaDB trigger refuses the
// chosen row.
const QString CerrojoRechazo = QStringLiteral("utl_rechazo_detalle");

// Renders a value for comparison: Null is "<NULL>", and bytes are hex, so 0x0A 0x0B gives
// "x'0a0b'". An empty but non-null QByteArray gives "x''", while a null one goes through the
// second test and gives "<NULL>".
QString Texto(const QVariant& valor) {
    if (valor.isNull() && valor.metaType().id() != QMetaType::QByteArray) return QStringLiteral("<NULL>");
    if (valor.metaType().id() == QMetaType::QByteArray) {
        const QByteArray datos = valor.toByteArray();
        return datos.isNull() ? QStringLiteral("<NULL>") : QStringLiteral("x'%1'").arg(QString::fromLatin1(datos.toHex()));
    }
    return valor.toString();
}
}  // namespace

void PruebaInterfaces::Sembrar(const QString& nombre, int filas, bool conCabecera, const QString& clave) {
    // A null clave keys the rows by nombre; an empty but non-null clave is used as the key as it
    // is.
    const QString k = clave.isNull() ? nombre : clave;
    // IMPORTE is passed as the text 12345678901234.5678, which fills NUMERIC(18,4) to its last
    // digit. OBSERVACIONES is a Null typed as a string.
    if (conCabecera)
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, DESCRIPCION, TIPO, Exporta, ARCHIVO, IMPORTE, "
                           "FECHA_ALTA, ACTIVO, DATOS, OBSERVACIONES) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {k, QStringLiteral("Interface %1 de ñandú").arg(nombre), QStringLiteral("E"), 1,
             QStringLiteral("C:\\datos\\%1.txt").arg(nombre), QStringLiteral("12345678901234.5678"),
             QDate(2024, 2, 29), 1, QByteArray("\x00\x01\xff", 3), QVariant(QMetaType::fromType<QString>())});
    for (int i = 0; i < filas; ++i) {
        // Every third row (i = 2, 5, 8 and so on) carries Nulls in LONGITUD, FECHA, NOTA and
        // CAMPO_DESTINO.
        const bool conNulos = i % 3 == 2;
        const QVariant nuloTexto(QMetaType::fromType<QString>());
        // VALOR is text such as 1000000000.0001 for i = 0. FECHA cycles through 2025-01-01 to
        // 2025-01-28, so i = 28 gives the 1st again.
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE, ORDEN, CAMPO, LONGITUD, DECIMALES, "
                           "FORMATO, VALOR, FECHA, NOTA) VALUES (?,?,?,?,?,?,?,?,?)"),
            {k, i + 1, QStringLiteral("CAMPO_%1").arg(i), conNulos ? QVariant(QMetaType::fromType<int>()) : QVariant(10 + i),
             2, QStringLiteral("F%1").arg(i), QStringLiteral("%1.0001").arg(1000000000 + i),
             conNulos ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QDate(2025, 1, 1 + i % 28)),
             conNulos ? nuloTexto : QVariant(QStringLiteral("nota «%1»").arg(i))});
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_AsignacionCampos (INTERFACE, ORDEN, CAMPO_ORIGEN, "
                           "CAMPO_DESTINO, FACTOR) VALUES (?,?,?,?,?)"),
            {k, i + 1, QStringLiteral("ORIGEN_%1").arg(i), conNulos ? nuloTexto : QVariant(QStringLiteral("DEST_%1").arg(i)),
             QStringLiteral("0.000001")});
        Sql(QStringLiteral("INSERT INTO V_TA_Interfaces_Equivalencia (INTERFACE, CAMPO, VALOR_ORIGEN, VALOR_DESTINO) "
                           "VALUES (?,?,?,?)"),
            {k, QStringLiteral("CAMPO_%1").arg(i), QStringLiteral("V%1").arg(i), QStringLiteral("W%1").arg(i)});
        // Each filter value holds a quote, a semicolon and "--", and it must come back unchanged.
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE, ORDEN, CAMPO, OPERADOR, VALOR) "
                           "VALUES (?,?,?,?,?)"),
            {k, i + 1, QStringLiteral("CAMPO_%1").arg(i), QStringLiteral("="), QStringLiteral("'%1';--").arg(i)});
    }
}

namespace {
// What the copy writes for a Null in each column of the test tables that
// has an empty value; dates and binary values stay Null.
QString VacioDeColumna(const QString& columna) {
    // The lists match lowercase column names in any table. Numeric columns become "0"; fecha,
    // fecha_alta and datos stay "<NULL>"; any other column, nota for example, becomes the empty
    // string.
    static const QStringList numericas{QStringLiteral("exporta"), QStringLiteral("importe"), QStringLiteral("activo"),
                                       QStringLiteral("orden"), QStringLiteral("longitud"), QStringLiteral("decimales"),
                                       QStringLiteral("valor"), QStringLiteral("factor")};
    static const QStringList sinVacio{QStringLiteral("fecha"), QStringLiteral("fecha_alta"), QStringLiteral("datos")};
    if (sinVacio.contains(columna)) return QStringLiteral("<NULL>");
    return numericas.contains(columna) ? QStringLiteral("0") : QString();
}
}  // namespace

QStringList PruebaInterfaces::Contenido(std::size_t indice, const QString& nombre, bool comoCopia) {
    // indice must lie within TablasInterface(); the index is not checked.
    const TablaInterface& tabla = TablasInterface()[indice];
    QStringList filas;
    const Consulta consulta = Consultar(tabla.Seleccion(), {nombre});
    for (const QVariantList& fila : consulta.filas) {
        QStringList valores;
        for (int i = 0; i < consulta.columnas.size(); ++i) {
            // The key column is skipped, compared trimmed and without regard to case, so a copy
            // under a new name can equal its source.
            if (consulta.columnas[i].trimmed().compare(tabla.columnaClave, Qt::CaseInsensitive) == 0) continue;
            const QString columna = consulta.columnas[i].toLower();
            QString texto = Texto(fila[i]);
            // With comoCopia, each "<NULL>" becomes what the copy writes for that column, so the
            // source read this way predicts the copy.
            if (comoCopia && texto == QStringLiteral("<NULL>")) texto = VacioDeColumna(columna);
            valores << columna + QLatin1Char('=') + texto;
        }
        filas << valores.join(QLatin1Char('|'));
    }
    // Each row reads like "orden=1|campo=CAMPO_0|…". Sorting makes the engine's row order
    // irrelevant.
    std::sort(filas.begin(), filas.end());
    return filas;
}

long long PruebaInterfaces::Cuantas(std::size_t indice, const QString& nombre) {
    return Escalar(TablasInterface()[indice].Conteo(), {nombre}).toLongLong();
}

long long PruebaInterfaces::CuantasEnTotal(const QString& nombre) {
    long long total = 0;
    // Adds each table's Conteo for the name, so the total covers all five tables.
    for (std::size_t i = 0; i < TablasInterface().size(); ++i) total += Cuantas(i, nombre);
    return total;
}

void PruebaInterfaces::SembrarGrande(const QString& nombre, int filasPorTabla) {
    // SELECT <columns> over the numbers 1..filasPorTabla, as column i.
    const auto serie = [&](const QString& columnas) {
        switch (motor()) {
        case Motor::Sqlite:
            // The count is substituted before the column list, so no later arg scans the list's
            // text for placeholders.
            return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "SELECT %2 FROM n")
                .arg(filasPorTabla)
                .arg(columnas);
        case Motor::Postgres:
            return QStringLiteral("SELECT %2 FROM generate_series(1, %1) AS n(i)").arg(filasPorTabla).arg(columnas);
        case Motor::MariaDb:
            // The sequence engine's table of the numbers 1..N.
            return QStringLiteral("SELECT %2 FROM (SELECT seq AS i FROM seq_1_to_%1) AS n").arg(filasPorTabla).arg(columnas);
        }
        return QString();
    };
    // texto("CAMPO_") is the engine's concatenation of 'CAMPO_' and i, which gives CAMPO_7 at i =
    // 7.
    const auto texto = [&](const char* prefijo) { return Concatenar(QStringLiteral("'%1'").arg(QLatin1String(prefijo)), QStringLiteral("i")); };
    // One header row is inserted first. Each table then gets filasPorTabla rows from a single
    // INSERT … SELECT, whose one '?' binds nombre into every row.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, DESCRIPCION, TIPO, Exporta, IMPORTE) VALUES (?, 'grande', 'E', 1, 1.5)"),
        {nombre});
    // LONGITUD is i % 100 and VALOR is i * 1.5, so i = 101 gives 1 and 151.5.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE, ORDEN, CAMPO, LONGITUD, DECIMALES, FORMATO, VALOR, "
                       "FECHA, NOTA) ") +
            serie(QStringLiteral("?, i, %1, i % 100, 2, 'F', i * 1.5, '2025-01-01', 'nota'").arg(texto("CAMPO_"))),
        {nombre});
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_AsignacionCampos (INTERFACE, ORDEN, CAMPO_ORIGEN, CAMPO_DESTINO, FACTOR) ") +
            serie(QStringLiteral("?, i, %1, %2, 0.5").arg(texto("O"), texto("D"))),
        {nombre});
    Sql(QStringLiteral("INSERT INTO V_TA_Interfaces_Equivalencia (INTERFACE, CAMPO, VALOR_ORIGEN, VALOR_DESTINO) ") +
            serie(QStringLiteral("?, %1, %2, %3").arg(texto("C"), texto("V"), texto("W"))),
        {nombre});
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE, ORDEN, CAMPO, OPERADOR, VALOR) ") +
            serie(QStringLiteral("?, i, %1, '=', 'x'").arg(texto("C"))),
        {nombre});
}

void PruebaInterfaces::EsperarCopiaIgual(const QString& origen, const QString& nuevo) {
    // The new interface's rows, as read, must equal the source's rows with their Nulls turned into
    // the copied empty values. The message names the table that differs.
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        EXPECT_EQ(Contenido(i, nuevo), Contenido(i, origen, true)) << TablasInterface()[i].tabla.toStdString();
}

void PruebaInterfaces::BorrarInterface(const QString& nombre) {
    // Deletes by each table's own key column, so the interface leaves all five tables.
    for (const TablaInterface& tabla : TablasInterface())
        Sql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla.tabla, tabla.columnaClave), {nombre});
}

QStringList PruebaInterfaces::TodoElContenido() {
    QStringList todo;
    for (const TablaInterface& tabla : TablasInterface()) {
        // Reads every row of every table, keys included, prefixed with its table name and sorted,
        // for a comparison of the whole database.
        for (const QVariantList& fila : Filas(QStringLiteral("SELECT * FROM %1").arg(tabla.tabla))) {
            QStringList valores;
            for (const QVariant& valor : fila) valores << Texto(valor);
            todo << tabla.tabla + QLatin1Char(':') + valores.join(QLatin1Char('|'));
        }
    }
    std::sort(todo.begin(), todo.end());
    return todo;
}

void PruebaInterfaces::RechazarDetalle(const QString& campo) {
    switch (motor()) {
    case Motor::Sqlite:
        // On SQLite the trigger aborts the insert of a row whose CAMPO matches, and AceptarDetalle
        // drops the trigger.
        Sql(QStringLiteral("CREATE TRIGGER utl_rechazo BEFORE INSERT ON V_TA_INTERFACES_DETALLE "
                           "WHEN NEW.CAMPO = '%1' BEGIN SELECT RAISE(ABORT, 'fila rechazada por la prueba'); END")
                .arg(campo));
        break;
    case Motor::Postgres:
        // PostgreSQL needs a trigger function first; CREATE OR REPLACE lets a later call replace
        // it.
        Sql(QStringLiteral("CREATE OR REPLACE FUNCTION utl_rechazo() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.campo = '%1' THEN RAISE EXCEPTION 'fila rechazada por la prueba'; END IF; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(campo));
        Sql(QStringLiteral("CREATE TRIGGER utl_rechazo BEFORE INSERT ON V_TA_INTERFACES_DETALLE "
                           "FOR EACH ROW EXECUTE FUNCTION utl_rechazo()"));
        break;
    case Motor::MariaDb:
        // BINARY: the exact value, not the collation's idea of equal. The
        // named lock is a server-wide state that no transaction snapshot
        // hides, so the program's open transaction sees it released at once.
        Sql(QStringLiteral("DROP TRIGGER IF EXISTS utl_rechazo"));
        // The trigger refuses the row only while some session holds the named lock, which
        // TomarCerrojoRechazo takes right after.
        Sql(QStringLiteral("CREATE TRIGGER utl_rechazo BEFORE INSERT ON V_TA_INTERFACES_DETALLE FOR EACH ROW "
                           "IF BINARY NEW.CAMPO = '%1' AND IS_USED_LOCK('%2') IS NOT NULL THEN "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fila rechazada por la prueba'; END IF")
                .arg(campo, CerrojoRechazo));
        TomarCerrojoRechazo();
        break;
    }
}

void PruebaInterfaces::AceptarDetalle() {
    switch (motor()) {
    case Motor::Sqlite: Sql(QStringLiteral("DROP TRIGGER IF EXISTS utl_rechazo")); break;
    case Motor::Postgres: Sql(QStringLiteral("DROP TRIGGER IF EXISTS utl_rechazo ON V_TA_INTERFACES_DETALLE")); break;
    // MariaDB keeps its trigger; releasing the lock is enough for rows to be accepted again.
    case Motor::MariaDb: SoltarCerrojoRechazo(); break;
    }
}

void PruebaInterfaces::TomarCerrojoRechazo() {
    // Any earlier refusal session is released and removed first, so the connection name can be
    // added again.
    SoltarCerrojoRechazo();
    const ServidorDePrueba& servidor = Servidor(motor());
    QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), SesionRechazo);
    // The second session always uses the standard data source, user and password, even after
    // ConectarServidor has reached another data source.
    otra.setDatabaseName(qEnvironmentVariable(servidor.variableDsn));
    otra.setUserName(qEnvironmentVariable(servidor.variableUsuario));
    otra.setPassword(qEnvironmentVariable(servidor.variableClave));
    ASSERT_TRUE(otra.open()) << otra.lastError().text().toStdString();
    try {
        // GET_LOCK waits up to 30 seconds and returns 1 when the lock is taken; any other result
        // fails the test.
        const ResultadoOdbc tomado = EjecutarOdbc(otra, QStringLiteral("SELECT GET_LOCK('%1', 30)").arg(CerrojoRechazo));
        ASSERT_EQ(tomado.filas.value(0).value(0).toLongLong(), 1) << "the refusal's named lock was not taken";
    } catch (const std::runtime_error& error) {
        FAIL() << error.what();
    }
}

void PruebaInterfaces::SoltarCerrojoRechazo() {
    // Nothing to release when TomarCerrojoRechazo has not registered the refusal session.
    if (!QSqlDatabase::contains(SesionRechazo)) return;
    {
        // The false argument fetches the handle without opening it again.
        QSqlDatabase otra = QSqlDatabase::database(SesionRechazo, false);
        if (otra.isOpen()) {
            try {
                // DO runs RELEASE_LOCK and discards its result.
                EjecutarOdbc(otra, QStringLiteral("DO RELEASE_LOCK('%1')").arg(CerrojoRechazo));
            } catch (const std::runtime_error& error) {
                ADD_FAILURE() << error.what();
            }
        }
        otra.close();
    }
    // The inner block has ended the handle's life, so the connection is no longer in use when Qt
    // removes it.
    QSqlDatabase::removeDatabase(SesionRechazo);
}

void PruebaInterfaces::TearDown() {
    // The lock is released before the base TearDown disconnects ObjDatos.
    SoltarCerrojoRechazo();
    PruebaConBase::TearDown();
}
