// Export and import on the command line, end to end: the real program, run
// as separate processes (and as the two ends of a pipe), on the test's
// database.

#include "console/consola_codigos.h"
#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"
#include "support/interfaces_prueba.h"
#include "support/programa_prueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Writes `datos` to `ruta`; the test fails when it cannot.
void EscribirArchivo(const QString& ruta, const QByteArray& datos) {
    QFile archivo(ruta);
    // Truncate matters because the damaged-file loop rewrites one path many times, and a shorter
    // payload must not keep the tail of the longer one before it. A short write fails the test.
    // Being a fatal assertion inside a void helper, it ends only this helper.
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    ASSERT_EQ(archivo.write(datos), datos.size());
}

// Uses EXPECT rather than ASSERT because the helper returns a value. A file that cannot be opened
// fails the test and yields an empty array, so the comparisons that follow fail as well.
QByteArray LeerArchivo(const QString& ruta) {
    QFile archivo(ruta);
    EXPECT_TRUE(archivo.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return archivo.readAll();
}

// Runs the real program for each case. The export file always lives at `archivo` in the test's
// temporary folder.
class Intercambio : public PruebaInterfaces {
protected:
    void SetUp() override {
        PruebaInterfaces::SetUp();
        // A skipped or failed base fixture stops here, before the file path is set.
        if (IsSkipped() || HasFatalFailure()) return;
        archivo = QDir(carpetaTemporal).filePath(QStringLiteral("interface.jsonl"));
    }

    // The connection arguments always go last on every command line built below.
    QStringList Conexion() const { return {ArgumentosConexion()}; }

    // With no --output among `mas`, the export goes to standard output, which the pipe tests and
    // the refusal test rely on.
    Ejecucion Exportar(const QString& nombre, const QStringList& mas = {}) {
        return Ejecutar(QStringList{QStringLiteral("--export"), nombre} << mas << Conexion());
    }
    // `ruta` may be "-", which makes the import read standard input, as the pipe tests do.
    Ejecucion Importar(const QString& ruta, const QStringList& mas = {}) {
        return Ejecutar(QStringList{QStringLiteral("--import"), ruta} << mas << Conexion());
    }

    // Adds to the detail table the columns that the standard fixture lacks:
    // a 64-bit integer and a binary one, with a Null, an empty and a full
    // value over the rows of `nombre`; the header gets an empty binary.
    void SembrarValoresExtremos(const QString& nombre) {
        // The columns are added before seeding so that every seeded detail row has them. Row ORDEN
        // 3 is never updated and keeps Null in both, which gives the Null case.
        Sql(QStringLiteral("ALTER TABLE V_TA_INTERFACES_DETALLE ADD COLUMN GRANDE BIGINT"));
        // TipoBinario supplies the binary column type for the engine under test.
        Sql(QStringLiteral("ALTER TABLE V_TA_INTERFACES_DETALLE ADD COLUMN BINARIO %1").arg(TipoBinario()));
        Sembrar(nombre, 3);
        // 9007199254740993 is odd and above 2^53, so a double cannot hold it. Any pass through
        // floating point would change it. The updates filter only on ORDEN, so callers seed other
        // interfaces only after this helper. FORMATO gets leading and trailing blanks.
        Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET GRANDE = ?, BINARIO = ?, FORMATO = ? WHERE ORDEN = 1"),
            {QVariant::fromValue<qlonglong>(9007199254740993LL), QByteArray("", 0), QStringLiteral("  F  ")});
        // Row 2 pairs a value near the bottom of the 64-bit range with a binary that holds a zero
        // byte and a byte that is not valid UTF-8. The note mixes scripts and both kinds of
        // quotes, any of which would break quoting in SQL or JSON.
        Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET GRANDE = ?, BINARIO = ?, NOTA = ? WHERE ORDEN = 2"),
            {QVariant::fromValue<qlonglong>(-9223372036854775807LL), QByteArray("\x00\xfe\x01", 3),
             QStringLiteral("日本語 Ωμέγα ñ «» \"x\" ''")});
        // An empty binary on the header, distinct from Null, for the interface just seeded.
        Sql(QStringLiteral("UPDATE V_TA_INTERFACES SET DATOS = ? WHERE NOMBRE = ?"), {QByteArray("", 0), nombre});
    }

    // Every table of interface `a` holds exactly the rows of `b`.
    void EsperarIguales(const QString& a, const QString& b) {
        // Compares what Contenido returns for each name, table by table in TablasInterface order.
        // A failure names the table.
        for (std::size_t i = 0; i < TablasInterface().size(); ++i)
            EXPECT_EQ(Contenido(i, a), Contenido(i, b)) << TablasInterface()[i].tabla.toStdString();
    }

    QString archivo;
};

// The name carries an apostrophe, guillemets and double quotes to exercise quoting at every step.
// OTRA is seeded after the extreme values, so their updates do not touch it, and the export must
// leave it out.
TEST_P(Intercambio, ExportThenImportLeavesExactlyWhatTheCopyLeaves) {
    const QString nombre = QStringLiteral("O'Brien «VENTAS» \"1\"");
    SembrarValoresExtremos(nombre);
    Sembrar(QStringLiteral("OTRA"), 2);

    // The copy is the reference: whatever it leaves, the export/import round trip must leave too.
    const Ejecucion copia = Ejecutar(QStringList{QStringLiteral("--copy"), nombre, QStringLiteral("--to"),
                                                 QStringLiteral("COPIADA")} << Conexion());
    // Fatal, so the later table comparisons never run against a missing COPIADA.
    ASSERT_EQ(copia.codigo, SalidaConsola::Hecho) << Mostrar(copia);

    const Ejecucion exportacion = Exportar(nombre, {QStringLiteral("--output"), archivo});
    ASSERT_EQ(exportacion.codigo, SalidaConsola::Hecho) << Mostrar(exportacion);
    // With the rows written to --output, standard output holds only the summary, which must match
    // the copy's line for line.
    EXPECT_EQ(exportacion.Lineas(), copia.Lineas());  // the rows per table
    const Ejecucion importacion = Importar(archivo, {QStringLiteral("--as"), QStringLiteral("IMPORTADA")});
    ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
    EXPECT_EQ(importacion.Lineas(), copia.Lineas());

    // Every table of the import must equal the copy's, including the added GRANDE and BINARIO
    // columns.
    EsperarIguales(QStringLiteral("IMPORTADA"), QStringLiteral("COPIADA"));
    // The values that matter most, as stored.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT GRANDE FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = 'IMPORTADA' AND ORDEN = 1"))
                  .toLongLong(),
              9007199254740993LL);
    // The zero byte inside the binary must survive the file format.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT BINARIO FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = 'IMPORTADA' AND ORDEN = 2"))
                  .toByteArray(),
              QByteArray("\x00\xfe\x01", 3));
    // The large decimal as the database keeps it (PostgreSQL exactly; SQLite as its NUMERIC affinity rounds it).
    EXPECT_EQ(Escalar(QStringLiteral("SELECT IMPORTE FROM V_TA_INTERFACES WHERE NOMBRE = 'IMPORTADA'")).toString(),
              Escalar(QStringLiteral("SELECT IMPORTE FROM V_TA_INTERFACES WHERE NOMBRE = ?"), {nombre}).toString());
    // On the other engines the import must also hold the literal digits. A round trip that lost
    // digits in both places alike would pass the comparison above but fail here.
    if (!EsSqlite())
        EXPECT_EQ(Escalar(QStringLiteral("SELECT IMPORTE FROM V_TA_INTERFACES WHERE NOMBRE = 'IMPORTADA'")).toString(),
                  QStringLiteral("12345678901234.5678"));
}

// The same round trip with no file at all: the exporter's output feeds the importer directly.
TEST_P(Intercambio, APipeFromExportToImportLeavesWhatTheCopyLeaves) {
    SembrarValoresExtremos(QStringLiteral("VENTAS"));
    ASSERT_EQ(Ejecutar(QStringList{QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"),
                                   QStringLiteral("COPIADA")} << Conexion())
                  .codigo,
              SalidaConsola::Hecho);

    QProcess exportador, importador;
    // Qt requires the pipe to be set before either process starts.
    exportador.setStandardOutputProcess(&importador);
    // The importer starts first so it is already reading "-" (standard input) when the exporter
    // writes.
    Iniciar(importador, QStringList{QStringLiteral("--import"), QStringLiteral("-"), QStringLiteral("--as"),
                                    QStringLiteral("POR TUBERIA")} << Conexion());
    Iniciar(exportador, QStringList{QStringLiteral("--export"), QStringLiteral("VENTAS")} << Conexion());
    // The exporter is awaited first. The importer sees end of input only once the exporter has
    // finished.
    const Ejecucion exportacion = Esperar(exportador);
    const Ejecucion importacion = Esperar(importador);

    // EXPECT, so the importer's outcome is still reported when the exporter fails.
    EXPECT_EQ(exportacion.codigo, SalidaConsola::Hecho) << Mostrar(exportacion);
    ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
    // The import is checked against the copy, as in the file-based test.
    EsperarIguales(QStringLiteral("POR TUBERIA"), QStringLiteral("COPIADA"));
}

// No --as here. The name comes from the file, so this shows what the export records.
TEST_P(Intercambio, ImportWithoutAsTakesTheNameRecordedInTheFile) {
    Sembrar(QStringLiteral("VENTAS"), 2);
    // The blanks around the name are trimmed when it is looked up, as the refusal test also shows.
    ASSERT_EQ(Exportar(QStringLiteral(" VENTAS "), {QStringLiteral("--output"), archivo}).codigo, SalidaConsola::Hecho);
    // The file records the trimmed name, not the one typed.
    EXPECT_TRUE(LeerArchivo(archivo).contains("\"interface\":\"VENTAS\""));
    // The original is removed so the import creates VENTAS afresh. VENTAS_ORIGINAL, seeded alike,
    // serves as the reference.
    BorrarInterface(QStringLiteral("VENTAS"));
    Sembrar(QStringLiteral("VENTAS_ORIGINAL"), 2);

    const Ejecucion importacion = Importar(archivo);
    ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
    // 1 header row plus 2 rows in each of the 4 other tables = 9.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS")), 1 + 4 * 2);
    EXPECT_EQ(Contenido(1, QStringLiteral("VENTAS")), Contenido(1, QStringLiteral("VENTAS_ORIGINAL"), true));
}

TEST_P(Intercambio, ExistingNameIsRefusedWithoutReplaceAndReplacedWithIt) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Sembrar(QStringLiteral("DESTINO"), 1);
    ASSERT_EQ(Exportar(QStringLiteral("VENTAS"), {QStringLiteral("--output"), archivo}).codigo, SalidaConsola::Hecho);
    // A snapshot of every table, to prove that the refusal and the dry run change nothing.
    const QStringList antes = TodoElContenido();

    // " DESTINO  " is trimmed to DESTINO, which exists, so without --replace the import is
    // refused.
    const Ejecucion rechazo = Importar(archivo, {QStringLiteral("--as"), QStringLiteral(" DESTINO  ")});
    EXPECT_EQ(rechazo.codigo, SalidaConsola::Rechazada) << Mostrar(rechazo);
    EXPECT_TRUE(rechazo.errores.contains(QStringLiteral("ya existe"))) << Mostrar(rechazo);
    EXPECT_EQ(TodoElContenido(), antes);

    // The dry run lists the rows it would delete from DESTINO (1 per table) and then the rows it
    // would write: 1 header and 3 in each other table, from the 3-row export.
    const Ejecucion simulacion =
        Importar(archivo, {QStringLiteral("--as"), QStringLiteral("DESTINO"), QStringLiteral("--replace"), QStringLiteral("--dry-run")});
    EXPECT_EQ(simulacion.codigo, SalidaConsola::Hecho) << Mostrar(simulacion);
    EXPECT_EQ(simulacion.Lineas(),
              (QStringList{QStringLiteral("Se borrarían las filas de «DESTINO»:"), QStringLiteral("V_TA_INTERFACES\t1"),
                           QStringLiteral("V_TA_INTERFACES_DETALLE\t1"), QStringLiteral("V_TA_INTERFACES_AsignacionCampos\t1"),
                           QStringLiteral("V_TA_Interfaces_Equivalencia\t1"), QStringLiteral("V_TA_INTERFACES_FILTROS\t1"),
                           QStringLiteral("Se escribirían las filas del archivo como «DESTINO»:"),
                           QStringLiteral("V_TA_INTERFACES\t1"), QStringLiteral("V_TA_INTERFACES_DETALLE\t3"),
                           QStringLiteral("V_TA_INTERFACES_AsignacionCampos\t3"), QStringLiteral("V_TA_Interfaces_Equivalencia\t3"),
                           QStringLiteral("V_TA_INTERFACES_FILTROS\t3")}))
        << Mostrar(simulacion);
    // The dry run wrote nothing.
    EXPECT_EQ(TodoElContenido(), antes);

    const Ejecucion reemplazo = Importar(archivo, {QStringLiteral("--as"), QStringLiteral("DESTINO"), QStringLiteral("--replace")});
    ASSERT_EQ(reemplazo.codigo, SalidaConsola::Hecho) << Mostrar(reemplazo);
    // 1 + 4 × 3 = 13 rows: the replaced DESTINO now has only the file's rows, none of its own.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("DESTINO")), 1 + 4 * 3);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"));
}

// Each refused export must leave no new file, leave an existing target untouched and write nothing
// to standard output.
TEST_P(Intercambio, ExportRefusesWhatTheCopyRefusesAndLeavesNoFile) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    const QString existente = QDir(carpetaTemporal).filePath(QStringLiteral("existente.jsonl"));
    // A target that already exists, whose contents must survive a refused export.
    EscribirArchivo(existente, "lo que había\n");

    // A missing interface, and a name of blanks only, which trims to empty.
    for (const QString& nombre : {QStringLiteral("NO_EXISTE"), QStringLiteral("   ")}) {
        SCOPED_TRACE(nombre.toStdString());
        const Ejecucion nuevo = Exportar(nombre, {QStringLiteral("--output"), archivo});
        EXPECT_EQ(nuevo.codigo, SalidaConsola::Rechazada) << Mostrar(nuevo);
        EXPECT_FALSE(QFileInfo::exists(archivo));
        const Ejecucion sobre = Exportar(nombre, {QStringLiteral("--output"), existente});
        EXPECT_EQ(sobre.codigo, SalidaConsola::Rechazada) << Mostrar(sobre);
        EXPECT_EQ(LeerArchivo(existente), QByteArray("lo que había\n"));
        const Ejecucion salida = Exportar(nombre);
        EXPECT_EQ(salida.codigo, SalidaConsola::Rechazada) << Mostrar(salida);
        // An empty standard output shows that nothing partial was streamed before the refusal.
        EXPECT_TRUE(salida.salida.isEmpty()) << Mostrar(salida);
    }
    const QDir carpeta(carpetaTemporal);
    // No leftover whose name begins with the target's, hidden ones included, may remain after a
    // refusal.
    EXPECT_TRUE(carpeta.entryList({QStringLiteral("interface.jsonl*")}, QDir::Files | QDir::Hidden).isEmpty());
    // Exactly the one file written above, and nothing beside it.
    EXPECT_EQ(carpeta.entryList({QStringLiteral("existente.jsonl*")}, QDir::Files | QDir::Hidden).size(), 1);
}

// A damaged file: what is done to a good export, and the reason told.
struct Dano {
    // The name shown by SCOPED_TRACE for the case.
    const char* nombre;
    // Takes the good export and returns the damaged bytes.
    std::function<QByteArray(const QByteArray&)> danar;
    // Text that must appear in the program's error output.
    QString motivo;
};

// Keeps the first `donde` bytes, as if the file had been cut off.
QByteArray CortarEn(const QByteArray& d, qsizetype donde) { return d.left(donde); }

// Replaces `de` without regard to case: engines report column names in
// their own case.
QByteArray Cambiar(const QByteArray& d, const QByteArray& de, const QByteArray& a) {
    // The pattern is escaped so the quotes, braces and colons in `de` match literally.
    const QRegularExpression patron(QRegularExpression::escape(QString::fromUtf8(de)),
                                    QRegularExpression::CaseInsensitiveOption);
    QString texto = QString::fromUtf8(d);
    // Fails the case when `de` is absent, so a damage that changed nothing cannot pass unnoticed.
    EXPECT_TRUE(texto.contains(patron)) << de.toStdString();
    return texto.replace(patron, QString::fromUtf8(a)).toUtf8();
}

// Each case must be refused both into a new name and over an existing one, with no table changed.
TEST_P(Intercambio, ADamagedFileStoresNothingAndSaysWhy) {
    // 40 rows give the FILTROS count of 40 that the "wrong count" case edits to 41.
    Sembrar(QStringLiteral("VENTAS"), 40);
    Sembrar(QStringLiteral("DESTINO"), 2);
    ASSERT_EQ(Exportar(QStringLiteral("VENTAS"), {QStringLiteral("--output"), archivo}).codigo, SalidaConsola::Hecho);
    const QByteArray bueno = LeerArchivo(archivo);
    // Searching from size()-2 skips the final newline. For "a\nb\nEND\n" (size 8),
    // lastIndexOf('\n', 6) is 3, and 3 + 1 = 4 is where "END" starts. Cutting there drops only the
    // end marker's line.
    const qsizetype ultima = bueno.lastIndexOf('\n', bueno.size() - 2) + 1;  // the end marker's line
    // The start of the first FILTROS line. Cutting there ends the file between lines; cutting 20
    // bytes later ends it inside that line.
    const qsizetype filtros = bueno.indexOf("{\"t\":\"V_TA_INTERFACES_FILTROS\"");
    // Every case but the empty file builds on the same good export. Only the damage differs, and
    // each expects its own reason.
    const Dano casos[] = {
        {"cut inside a line", [&](const QByteArray& d) { return CortarEn(d, filtros + 20); }, QStringLiteral("no es JSON")},
        {"cut between lines", [&](const QByteArray& d) { return CortarEn(d, filtros); }, QStringLiteral("sin la marca de fin")},
        {"cut just before the end marker", [&](const QByteArray& d) { return CortarEn(d, ultima); },
         QStringLiteral("sin la marca de fin")},
        {"wrong count", [](const QByteArray& d) { return Cambiar(d, "\"V_TA_INTERFACES_FILTROS\":40", "\"V_TA_INTERFACES_FILTROS\":41"); },
         QStringLiteral("dice 41 filas de V_TA_INTERFACES_FILTROS y el archivo tiene 40")},
        {"unknown table", [](const QByteArray& d) { return Cambiar(d, "\"name\":\"V_TA_INTERFACES_FILTROS\"", "\"name\":\"V_TA_OTRA\""); },
         QStringLiteral("tabla desconocida")},
        {"unknown column", [](const QByteArray& d) { return Cambiar(d, "\"name\":\"VALOR_DESTINO\"", "\"name\":\"VALOR_RARO\""); },
         QStringLiteral("la tabla V_TA_Interfaces_Equivalencia de la base no tiene la columna «VALOR_RARO»")},
        {"duplicated column", [](const QByteArray& d) { return Cambiar(d, "\"name\":\"VALOR_DESTINO\"", "\"name\":\"valor_origen\""); },
         QStringLiteral("figura dos veces")},
        {"invalid UTF-8", [](const QByteArray& d) { QByteArray x = d; return x.replace("CAMPO_39", "CAMPO_\xff\xfe"); },
         QStringLiteral("UTF-8")},
        {"line that is not JSON", [&](const QByteArray& d) { QByteArray x = d; return x.insert(filtros, "VENTAS;1;2\n"); },
         QStringLiteral("no es JSON")},
        {"empty file", [](const QByteArray&) { return QByteArray(); }, QStringLiteral("vacío")},
        {"later version", [](const QByteArray& d) { return Cambiar(d, "\"version\":1", "\"version\":7"); },
         QStringLiteral("versión 7 del formato")},
        {"line longer than the limit", [&](const QByteArray& d) {
             QByteArray x = d;
             // A line of more than 17 MiB, above the reader's limit, placed before the FILTROS
             // lines.
             return x.insert(filtros, "{\"t\":\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}\n");
         }, QStringLiteral("pasa del máximo")},
    };
    const QString danado = QDir(carpetaTemporal).filePath(QStringLiteral("danado.jsonl"));
    for (const Dano& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // One path is shared by all cases. EscribirArchivo truncates, so nothing carries over from
        // the case before.
        EscribirArchivo(danado, caso.danar(bueno));
        // Taken per case, so each case is judged on its own.
        const QStringList antes = TodoElContenido();
        // Into a new name and over an existing one: both are left as they were.
        for (const QStringList& como : {QStringList{QStringLiteral("--as"), QStringLiteral("NUEVA")},
                                        QStringList{QStringLiteral("--as"), QStringLiteral("DESTINO"), QStringLiteral("--replace")}}) {
            const Ejecucion importacion = Importar(danado, como);
            EXPECT_EQ(importacion.codigo, SalidaConsola::Rechazada) << Mostrar(importacion);
            EXPECT_TRUE(importacion.errores.contains(caso.motivo)) << Mostrar(importacion);
            // Every refusal must also say that nothing was changed, besides naming its reason.
            EXPECT_TRUE(importacion.errores.contains(QStringLiteral("No se cambió nada"))) << Mostrar(importacion);
        }
        // The database must be exactly as before, after both attempts.
        EXPECT_EQ(TodoElContenido(), antes);
    }

    // A folder given as the file is refused with its own message.
    const Ejecucion carpeta = Importar(carpetaTemporal);
    EXPECT_EQ(carpeta.codigo, SalidaConsola::Rechazada) << Mostrar(carpeta);
    EXPECT_TRUE(carpeta.errores.contains(QStringLiteral("es una carpeta"))) << Mostrar(carpeta);
    // A missing file: only the exit code is checked.
    const Ejecucion falta = Importar(QDir(carpetaTemporal).filePath(QStringLiteral("no-esta.jsonl")));
    EXPECT_EQ(falta.codigo, SalidaConsola::Rechazada) << Mostrar(falta);
}

// The file stays well-formed, so any failure can come only from the database.
TEST_P(Intercambio, AValueTheTargetColumnCannotHoldIsADatabaseErrorWithTableColumnAndLine) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    ASSERT_EQ(Exportar(QStringLiteral("VENTAS"), {QStringLiteral("--output"), archivo}).codigo, SalidaConsola::Hecho);
    QByteArray datos = LeerArchivo(archivo);
    // The detail rows' ORDEN (an integer column) of the second detail row.
    const QByteArray fila = "\"VENTAS\",2,\"CAMPO_1\"";
    // Fatal, because without this text the line number and the replacement below would be
    // meaningless.
    ASSERT_TRUE(datos.contains(fila)) << datos.toStdString();
    // The 1-based line of the match: if the match sits on the third line, two newlines come before
    // it, giving 3.
    const int linea = static_cast<int>(datos.left(datos.indexOf(fila)).count('\n')) + 1;
    // "dos" is still valid JSON, so the file passes its own checks and only the integer column
    // rejects the value.
    datos.replace(fila, "\"VENTAS\",\"dos\",\"CAMPO_1\"");
    EscribirArchivo(archivo, datos);
    const QStringList antes = TodoElContenido();

    const Ejecucion importacion = Importar(archivo, {QStringLiteral("--as"), QStringLiteral("NUEVA")});

    // BaseDatos, unlike Rechazada, marks an error raised by the database itself.
    EXPECT_EQ(importacion.codigo, SalidaConsola::BaseDatos) << Mostrar(importacion);
    // Case-insensitive, since engines report names in their own case.
    EXPECT_TRUE(importacion.errores.contains(QStringLiteral("La columna ORDEN de la tabla V_TA_INTERFACES_DETALLE"),
                                             Qt::CaseInsensitive))
        << Mostrar(importacion);
    EXPECT_TRUE(importacion.errores.contains(QStringLiteral("línea %1 del archivo").arg(linea))) << Mostrar(importacion);
    // The failed insert must leave no partial interface behind.
    EXPECT_EQ(TodoElContenido(), antes);
}

// Each case lacks the operand of its mode, mixes both modes, or gives an option that belongs to
// the other mode.
TEST_P(Intercambio, UsageErrors) {
    const QStringList casos[] = {
        {QStringLiteral("--export")},
        {QStringLiteral("--import")},
        {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--import"), QStringLiteral("f")},
        {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--as"), QStringLiteral("B")},
        {QStringLiteral("--import"), QStringLiteral("f"), QStringLiteral("--output"), QStringLiteral("g")},
        {QStringLiteral("--export"), QStringLiteral("A"), QStringLiteral("--replace")},
    };
    for (const QStringList& caso : casos) {
        // The connection is added so that only the arguments under test can be at fault.
        const Ejecucion uso = Ejecutar(QStringList(caso) << Conexion());
        EXPECT_EQ(uso.codigo, SalidaConsola::Uso) << caso.join(' ').toStdString() << Mostrar(uso);
    }
}

TEST_P(Intercambio, TheDocumentedExampleImports) {
    // UTL_SOURCE_DIR points into the source tree, so the example shipped in the docs is what gets
    // imported.
    const Ejecucion importacion =
        Importar(QStringLiteral(UTL_SOURCE_DIR "/docs/ejemplo-interface.jsonl"), {QStringLiteral("--as"), QStringLiteral("EJEMPLO")});

    ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
    // Expected rows per table, in TablasInterface order: the header, 2 detail rows, then 1 in each
    // of the other three tables.
    const std::array<long long, 5> filas{1, 2, 1, 1, 1};
    for (std::size_t i = 0; i < filas.size(); ++i) EXPECT_EQ(Cuantas(i, QStringLiteral("EJEMPLO")), filas[i]) << i;
    const QList<QVariantList> cabecera = Filas(QStringLiteral(
        "SELECT Exporta, IMPORTE, FECHA_ALTA, DATOS, DESCRIPCION, ARCHIVO FROM V_TA_INTERFACES WHERE NOMBRE = 'EJEMPLO'"));
    ASSERT_EQ(cabecera.size(), 1);
    EXPECT_EQ(cabecera[0][0].toInt(), 0);  // a Null Exporta becomes 0
    // On SQLite the comparison is as a double, and the literal rounds to the same double.
    if (EsSqlite())  // SQLite's NUMERIC keeps 15 significant digits
        EXPECT_EQ(cabecera[0][1].toDouble(), 12345678901234.5678);
    else
        EXPECT_EQ(cabecera[0][1].toString(), QStringLiteral("12345678901234.5678"));
    // A leap day must arrive as that date.
    EXPECT_EQ(cabecera[0][2].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(cabecera[0][3].toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(cabecera[0][4].toString(), QStringLiteral("Cobros de clientes (ñandú)"));
    // ARCHIVO reads back as an empty string that is not Null.
    EXPECT_EQ(cabecera[0][5].toString(), QString());  // a column the file lacks: Null, then its empty value
    EXPECT_FALSE(cabecera[0][5].isNull());
    // CHAR(10): padded where the engine keeps the padding (MariaDB reads it without).
    QString formato =
        Escalar(QStringLiteral("SELECT FORMATO FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = 'EJEMPLO' AND ORDEN = 1")).toString();
    // MariaDB alone is allowed the unpadded form.
    EXPECT_TRUE(formato == QStringLiteral("X(10)     ") || (motor() == Motor::MariaDb && formato == QStringLiteral("X(10)")))
        << formato.toStdString();
    // A quote and an SQL comment marker are stored as plain text.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT VALOR FROM V_TA_INTERFACES_FILTROS WHERE NOMBRE_INTERFACE = 'EJEMPLO'")).toString(),
              QStringLiteral("'0';--"));
}

// A date column written as plain text (as a file from a database that keeps
// dates as text has it): a real day is stored as that date, anything else is
// the target column's error, on every engine.
TEST_P(Intercambio, ADateWrittenAsTextIsStoredAsThatDateOrRefused) {
    // Every case starts from the shipped example, changing only its date value.
    const QByteArray ejemplo = LeerArchivo(QStringLiteral(UTL_SOURCE_DIR "/docs/ejemplo-interface.jsonl"));
    const struct {
        QByteArray texto;
        bool valida;
    } casos[] = {{"2024-02-29", true}, {"0001-01-01", true}, {"9999-12-31", true},
                 {"2023-02-29", false}, {"2024-2-29", false}, {"29/02/2024", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        // Replaces the typed date object with a bare string, as a file from a text-date database
        // would carry it.
        EscribirArchivo(archivo, Cambiar(ejemplo, "{\"date\":\"2024-02-29\"}", "\"" + caso.texto + "\""));
        // --replace lets each case reuse the name TEXTO left by an earlier valid case.
        const Ejecucion importacion = Importar(archivo, {QStringLiteral("--as"), QStringLiteral("TEXTO"),
                                                         QStringLiteral("--replace")});
        if (!caso.valida) {
            // Invalid text must reach the database and fail as the column's own error, not be
            // refused by the file checks.
            EXPECT_EQ(importacion.codigo, SalidaConsola::BaseDatos) << Mostrar(importacion);
            EXPECT_TRUE(importacion.errores.contains(QStringLiteral("FECHA_ALTA"), Qt::CaseInsensitive)) << Mostrar(importacion);
            continue;
        }
        ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
        const QVariant fecha = Escalar(QStringLiteral("SELECT FECHA_ALTA FROM V_TA_INTERFACES WHERE NOMBRE = 'TEXTO'"));
        // The stored date must equal the ISO reading of the same text.
        EXPECT_EQ(fecha.toDate(), QDate::fromString(QString::fromLatin1(caso.texto), Qt::ISODate));
        EXPECT_TRUE(fecha.toDate().isValid());
    }
}

INSTANTIAR_EN_MOTORES(Intercambio);

// SQLite file to PostgreSQL through ODBC and back, with the real program at
// both ends of each move. Runs on the PostgreSQL fixture; the SQLite file is
// made beside it with the same tables.
class EntreMotores : public Intercambio {
protected:
    // Builds the SQLite file after the PostgreSQL fixture is ready.
    void SetUp() override {
        Intercambio::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseSqlite = QDir(carpetaTemporal).filePath(QStringLiteral("otra.db"));
        CrearTablasSqlite();
        // The local handle in CrearTablasSqlite is gone by now, so the connection name can be
        // dropped. Only the file remains, for the program to open.
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    }

    // A fatal failure here ends only this helper, and SetUp goes on to the removeDatabase call.
    void CrearTablasSqlite() {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra"));
        base.setDatabaseName(baseSqlite);
        ASSERT_TRUE(base.open());
        // The same tables as the fixture, including GRANDE and BINARIO, which
        // SembrarValoresExtremos adds on the other side with ALTER.
        for (const char* sql :
             {"CREATE TABLE V_TA_INTERFACES (NOMBRE VARCHAR(255), DESCRIPCION VARCHAR(100), TIPO CHAR(3), Exporta SMALLINT, "
              "ARCHIVO VARCHAR(255), IMPORTE NUMERIC(18,4), FECHA_ALTA DATE, ACTIVO SMALLINT, DATOS BLOB, OBSERVACIONES TEXT)",
              "CREATE TABLE V_TA_INTERFACES_DETALLE (INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO VARCHAR(50), LONGITUD INTEGER, "
              "DECIMALES SMALLINT, FORMATO CHAR(10), VALOR NUMERIC(18,4), FECHA DATE, NOTA TEXT, GRANDE BIGINT, BINARIO BLOB)",
              "CREATE TABLE V_TA_INTERFACES_AsignacionCampos (INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO_ORIGEN VARCHAR(50), "
              "CAMPO_DESTINO VARCHAR(50), FACTOR NUMERIC(18,6))",
              "CREATE TABLE V_TA_Interfaces_Equivalencia (INTERFACE VARCHAR(255), CAMPO VARCHAR(50), VALOR_ORIGEN VARCHAR(50), "
              "VALOR_DESTINO VARCHAR(50))",
              "CREATE TABLE V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE VARCHAR(255), ORDEN INTEGER, CAMPO VARCHAR(50), "
              "OPERADOR CHAR(2), VALOR VARCHAR(100))",
              "CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100), VALOR VARCHAR(255))"}) {
            QSqlQuery consulta(base);
            ASSERT_TRUE(consulta.exec(QString::fromLatin1(sql))) << consulta.lastError().text().toStdString();
        }
        base.close();
    }

    // The connection argument that points the program at the SQLite file.
    QString ConexionSqlite() const { return QStringLiteral("@DbName=%1;").arg(baseSqlite); }

    // The rows of `nombre` as both engines can hold them: PostgreSQL's
    // CHAR(n) pads to n blanks of its own and so keeps no trailing blanks of
    // the value (it ignores them in comparisons), and SQLite's NUMERIC keeps
    // a decimal to 15 significant digits. Everything else compares exactly.
    QStringList Comparable(std::size_t indice, const QString& nombre) {
        // Contenido rows are read as lower-case name=value pairs joined by '|', so these names are
        // matched in lower case.
        static const QStringList relleno{QStringLiteral("tipo"), QStringLiteral("formato"), QStringLiteral("operador")};
        QStringList filas = Contenido(indice, nombre);
        for (QString& fila : filas) {
            QStringList columnas = fila.split(QLatin1Char('|'));
            for (QString& columna : columnas) {
                // A column with no '=' gives -1 here. left(-1) and mid(0) then both return the
                // whole text, which is rebuilt unchanged.
                const qsizetype igual = columna.indexOf(QLatin1Char('='));
                const QString nombreColumna = columna.left(igual);
                QString valor = columna.mid(igual + 1);
                if (relleno.contains(nombreColumna))
                    while (valor.endsWith(QLatin1Char(' '))) valor.chop(1);
                // For example, 12345678901234.5678 becomes "12345678901234.6", the same on both
                // sides.
                if (nombreColumna == QLatin1String("importe")) valor = QString::number(valor.toDouble(), 'g', 15);
                columna = nombreColumna + QLatin1Char('=') + valor;
            }
            fila = columnas.join(QLatin1Char('|'));
        }
        return filas;
    }

    void EsperarComparables(const QString& a, const QString& b) {
        for (std::size_t i = 0; i < TablasInterface().size(); ++i)
            EXPECT_EQ(Comparable(i, a), Comparable(i, b)) << TablasInterface()[i].tabla.toStdString();
    }

    // One move: --export NAME from `desde` piped into --import - --as COMO on `hacia`.
    void Mover(const QString& nombre, const QString& desde, const QString& como, const QString& hacia) {
        // The same piping as the single-engine pipe test, with a connection argument given for
        // each end.
        QProcess exportador, importador;
        exportador.setStandardOutputProcess(&importador);
        Iniciar(importador, {QStringLiteral("--import"), QStringLiteral("-"), QStringLiteral("--as"), como, hacia});
        Iniciar(exportador, {QStringLiteral("--export"), nombre, desde});
        const Ejecucion exportacion = Esperar(exportador);
        const Ejecucion importacion = Esperar(importador);
        // Fatal inside a void helper, so callers wrap Mover in ASSERT_NO_FATAL_FAILURE to stop the
        // test too.
        ASSERT_EQ(exportacion.codigo, SalidaConsola::Hecho) << Mostrar(exportacion);
        ASSERT_EQ(importacion.codigo, SalidaConsola::Hecho) << Mostrar(importacion);
    }

    QString baseSqlite;
};

TEST_P(EntreMotores, PostgresToSqliteAndBackArrivesIdentical) {
    SembrarValoresExtremos(QStringLiteral("VENTAS"));
    // The reference copy is made on PostgreSQL, the engine the comparison runs on.
    ASSERT_EQ(Ejecutar({QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"), QStringLiteral("COPIADA"),
                        ArgumentosConexion()})
                  .codigo,
              SalidaConsola::Hecho);
    // PostgreSQL to SQLite, then back under a third name.
    ASSERT_NO_FATAL_FAILURE(Mover(QStringLiteral("VENTAS"), ArgumentosConexion(), QStringLiteral("EN SQLITE"), ConexionSqlite()));
    ASSERT_NO_FATAL_FAILURE(Mover(QStringLiteral("EN SQLITE"), ConexionSqlite(), QStringLiteral("DE VUELTA"), ArgumentosConexion()));
    // What came back is what a copy on this engine leaves.
    EsperarComparables(QStringLiteral("DE VUELTA"), QStringLiteral("COPIADA"));
    // The value above 2^53 must survive both moves exactly.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT GRANDE FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = 'DE VUELTA' AND ORDEN = 1"))
                  .toLongLong(),
              9007199254740993LL);
}

TEST_P(EntreMotores, SqliteToPostgresAndBackArrivesIdentical) {
    // The columns are added on PostgreSQL too, so imports there have somewhere to put them.
    Sql(QStringLiteral("ALTER TABLE V_TA_INTERFACES_DETALLE ADD COLUMN GRANDE BIGINT"));
    Sql(QStringLiteral("ALTER TABLE V_TA_INTERFACES_DETALLE ADD COLUMN BINARIO %1").arg(TipoBinario()));
    // The interface is made on the SQLite side, through the same helpers.
    const auto conectarSqlite = [&] {
        // The shared ObjDatos connection is repointed at the SQLite file, so Sembrar and Sql act
        // there.
        ObjDatos().Desconectar();
        ObjDatos().BaseDatos(baseSqlite);
        ObjDatos().Conectar(false, 3);
        ASSERT_TRUE(ObjDatos().Conectado());
    };
    ASSERT_NO_FATAL_FAILURE(conectarSqlite());
    Sembrar(QStringLiteral("VENTAS"), 3);
    // Literal SQL, using SQLite's X'' notation for the empty binary and for the bytes 00 fe 01.
    Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET GRANDE = 9007199254740993, BINARIO = X'', FORMATO = '  F  ' WHERE ORDEN = 1"));
    Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET GRANDE = -9223372036854775807, BINARIO = X'00fe01' WHERE ORDEN = 2"));
    // Disconnected before the program runs on the file. The copy serves as the SQLite-side
    // reference.
    ObjDatos().Desconectar();
    ASSERT_EQ(Ejecutar({QStringLiteral("--copy"), QStringLiteral("VENTAS"), QStringLiteral("--to"), QStringLiteral("COPIADA"),
                        ConexionSqlite()})
                  .codigo,
              SalidaConsola::Hecho);

    ASSERT_NO_FATAL_FAILURE(Mover(QStringLiteral("VENTAS"), ConexionSqlite(), QStringLiteral("EN POSTGRES"), ArgumentosConexion()));
    ASSERT_NO_FATAL_FAILURE(Mover(QStringLiteral("EN POSTGRES"), ArgumentosConexion(), QStringLiteral("DE VUELTA"), ConexionSqlite()));

    // Reconnected to SQLite, where both DE VUELTA and COPIADA live.
    ASSERT_NO_FATAL_FAILURE(conectarSqlite());
    EsperarComparables(QStringLiteral("DE VUELTA"), QStringLiteral("COPIADA"));
    // All 3 seeded detail rows came back.
    EXPECT_EQ(Cuantas(1, QStringLiteral("DE VUELTA")), 3);
}

// Only on PostgreSQL, since the other end is the SQLite file made in SetUp.
INSTANTIATE_TEST_SUITE_P(Motores, EntreMotores, ::testing::Values(Motor::Postgres), NombreMotor);

}  // namespace
