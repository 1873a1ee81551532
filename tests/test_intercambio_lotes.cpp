// Export and import of an interface of many rows, in the program's own
// process: the rows travel in batches between two threads, and must arrive
// as the row-by-row writer and reader would have them, with the operator's
// conversation about a refused row naming that row's line.

#include "copy/copia_estructura.h"
#include "copy/tablas_interface.h"
#include "framework/obj_datos.h"
#include "framework/operador.h"
#include "framework/recordset.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"
#include "transfer/archivo_no_valido.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/exportar_interface.h"
#include "transfer/importar_interface.h"
#include "transfer/lector_intercambio.h"

#include <QBuffer>

namespace {

constexpr int FilasPorTabla = 600;  // several batches in every child table

// Each test starts from an interface GRANDE with one header row and FilasPorTabla rows in each of
// four child tables, seeded on top of the base fixture's database; the TEST_P cases get their
// parameter from INSTANTIAR_EN_MOTORES below.
class IntercambioEnLotes : public PruebaInterfaces {
protected:
    void SetUp() override {
        PruebaInterfaces::SetUp();
        // Seeding runs only when the base setup left the test running, so a skipped or failed
        // setup never touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        SembrarGrande(QStringLiteral("GRANDE"), FilasPorTabla);
        // Values whose JSON needs care, in rows of different batches.
        Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET NOTA = ? WHERE ORDEN = 7"),
            {QStringLiteral("日本語 Ωμέγα ñ «» \"x\" '' \\ \t fin")});
        // Row 300 holds a null NOTA and a CAMPO with leading and trailing blanks, so the
        // comparisons also check that null stays apart from text and that blanks are kept.
        Sql(QStringLiteral("UPDATE V_TA_INTERFACES_DETALLE SET NOTA = ?, CAMPO = ? WHERE ORDEN = 300"),
            {QVariant(QMetaType::fromType<QString>()), QStringLiteral("  relleno  ")});
        registro.registrarAvances = false;
    }

    // Exports into memory. A result other than Exportada records a non-fatal failure, and the
    // bytes written so far are still returned.
    QByteArray Exportar(const QString& nombre) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const ResultadoExportacion resultado = ExportarInterface(nombre, buffer);
        EXPECT_EQ(resultado.fin, ResultadoExportacion::Fin::Exportada);
        return buffer.data();
    }

    // The file as a writer given one row after another would write it: the
    // same header, then each table's rows as the database gives them.
    QByteArray FilaAFila(const QByteArray& exportado, const QString& nombre) {
        QBuffer entrada;
        entrada.setData(exportado);
        entrada.open(QIODevice::ReadOnly);
        // Only the header is taken from the exported bytes, so both files share it exactly; the
        // rows come straight from the database, never from the export under test.
        const LectorIntercambio lector(entrada);
        QBuffer salida;
        salida.open(QIODevice::WriteOnly);
        EscritorIntercambio escritor(salida);
        escritor.EscribirCabecera(lector.Cabecera());
        for (std::size_t i = 0; i < TablasInterface().size(); ++i) {
            Recordset rs;
            ObjDatos().AbrirRecordset(rs, TablasInterface()[i].Seleccion(), Ado::CursorSoloAdelante,
                                      Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {nombre});
            for (; !rs.FinDatos(); rs.MoverSiguiente()) {
                QVariantList valores;
                for (int c = 0; c < rs.CantidadCampos(); ++c) valores << rs.Valor(c);
                escritor.EscribirFila(static_cast<int>(i), valores);
                // A table marked esCabecera gives a single row, whatever its query returns.
                if (TablasInterface()[i].esCabecera) break;
            }
        }
        // Terminar closes the file as the batched export does, so the two files can be compared
        // byte for byte.
        escritor.Terminar();
        return salida.data();
    }

    ResultadoCopia Importar(const QByteArray& datos, const QString& nuevo) {
        QBuffer entrada;
        entrada.setData(datos);
        entrada.open(QIODevice::ReadOnly);
        LectorIntercambio lector(entrada);
        return ImportarInterface(lector, nuevo, SiExisteNombre::Rechazar);
    }

    // The line of the first row of table `indice` whose line holds `texto`.
    static int LineaCon(const QByteArray& datos, std::size_t indice, const QByteArray& texto) {
        // Index i of the split is line i+1. The table name is matched with its quotes, so
        // searching for "V_TA_INTERFACES" does not hit lines of "V_TA_INTERFACES_DETALLE". When
        // nothing matches the result is 0, which the callers' ASSERT_GT rejects.
        const QList<QByteArray> lineas = datos.split('\n');
        const QByteArray tabla = "\"" + TablasInterface()[indice].tabla.toUtf8() + "\"";
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (lineas[i].contains(tabla) && lineas[i].contains(texto)) return static_cast<int>(i) + 1;
        return 0;
    }

    // Scripted operator: each test clears eventos and sets respuestasError before importing, then
    // reads the conversation back with Eventos.
    OperadorGuionado registro;
};

TEST_P(IntercambioEnLotes, TheExportWritesTheBytesOfTheRowByRowWriter) {
    const QByteArray exportado = Exportar(QStringLiteral("GRANDE"));
    // There is one line each for the header, the interface row and the end, plus 4 × 600 child
    // rows: 2403 newlines in all.
    EXPECT_EQ(exportado.count('\n'), 1 + 1 + 4 * FilasPorTabla + 1);
    EXPECT_EQ(exportado, FilaAFila(exportado, QStringLiteral("GRANDE")));
}

TEST_P(IntercambioEnLotes, TheImportStoresWhatTheCopyStores) {
    // The copy of the same interface is the reference that the import must match, table by table.
    ASSERT_EQ(CopiarEstructura(QStringLiteral("GRANDE"), QStringLiteral("COPIADA"), SiExisteNombre::Rechazar).fin,
              ResultadoCopia::Fin::Copiada);
    const QByteArray datos = Exportar(QStringLiteral("GRANDE"));
    // Events from the copy and the export are dropped, so only the import's errors are counted.
    registro.eventos.clear();

    const ResultadoCopia resultado = Importar(datos, QStringLiteral("IMPORTADA"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{1, FilasPorTabla, FilasPorTabla, FilasPorTabla, FilasPorTabla}));
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        EXPECT_EQ(Contenido(i, QStringLiteral("IMPORTADA")), Contenido(i, QStringLiteral("COPIADA")))
            << TablasInterface()[i].tabla.toStdString();
    EXPECT_EQ(registro.Eventos(QStringLiteral("Error")), QStringList());
}

TEST_P(IntercambioEnLotes, ARowRefusedDeepInTheFileIsNamedByItsLineAndCanBeLeftOut) {
    const QByteArray datos = Exportar(QStringLiteral("GRANDE"));
    const int linea = LineaCon(datos, 1, "\"CAMPO_517\"");
    ASSERT_GT(linea, 500);
    RechazarDetalle(QStringLiteral("CAMPO_517"));
    registro.eventos.clear();
    // One answer for the one refusal expected: leave that row out and go on.
    registro.respuestasError = {Respuesta::Omitir};

    const ResultadoCopia resultado = Importar(datos, QStringLiteral("IMPORTADA"));
    // The detail table accepts rows again right after the import, before any assertion can end the
    // test early.
    AceptarDetalle();

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    // 599 of 600: only the refused row is missing.
    EXPECT_EQ(resultado.copiadas[1], FilasPorTabla - 1);
    const QStringList errores = registro.Eventos(QStringLiteral("Error"));
    ASSERT_EQ(errores.size(), 1) << registro.eventos.join(u'\n').toStdString();
    EXPECT_TRUE(errores[0].contains(QStringLiteral("(línea %1 del archivo)").arg(linea))) << errores[0].toStdString();
    EXPECT_EQ(Cuantas(1, QStringLiteral("IMPORTADA")), FilasPorTabla - 1);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE = 'IMPORTADA' AND CAMPO = 'CAMPO_517'")), 0);
}

TEST_P(IntercambioEnLotes, AbandoningAtARefusedRowStoresNothing) {
    const QByteArray datos = Exportar(QStringLiteral("GRANDE"));
    RechazarDetalle(QStringLiteral("CAMPO_517"));
    // Snapshot of every table, compared after the abandoned import; rows stored before the refused
    // one must be gone too.
    const QStringList antes = TodoElContenido();
    registro.respuestasError = {Respuesta::Anular};

    const ResultadoCopia resultado = Importar(datos, QStringLiteral("IMPORTADA"));
    AceptarDetalle();

    EXPECT_NE(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(registro.Eventos(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(TodoElContenido(), antes);
}

TEST_P(IntercambioEnLotes, AValueTheColumnCannotHoldDeepInTheFileNamesItsLine) {
    QByteArray datos = Exportar(QStringLiteral("GRANDE"));
    const int linea = LineaCon(datos, 1, "\"CAMPO_450\"");
    ASSERT_GT(linea, 400);
    // In the exported detail rows ORDEN follows INTERFACE. Replacing 450 with the text "cuatro"
    // gives a value the ORDEN column cannot hold, and the error must name both the line and ORDEN.
    const QByteArray fila = "\"GRANDE\",450,\"CAMPO_450\"";
    ASSERT_TRUE(datos.contains(fila)) << linea;
    datos.replace(fila, "\"GRANDE\",\"cuatro\",\"CAMPO_450\"");
    const QStringList antes = TodoElContenido();
    registro.respuestasError = {Respuesta::Anular};

    const ResultadoCopia resultado = Importar(datos, QStringLiteral("IMPORTADA"));

    EXPECT_NE(resultado.fin, ResultadoCopia::Fin::Copiada);
    const QStringList errores = registro.Eventos(QStringLiteral("Error"));
    ASSERT_EQ(errores.size(), 1) << registro.eventos.join(u'\n').toStdString();
    EXPECT_TRUE(errores[0].contains(QStringLiteral("línea %1 del archivo").arg(linea))) << errores[0].toStdString();
    EXPECT_TRUE(errores[0].contains(QStringLiteral("ORDEN"), Qt::CaseInsensitive)) << errores[0].toStdString();
    EXPECT_EQ(TodoElContenido(), antes);
}

TEST_P(IntercambioEnLotes, AFileDamagedDeepInsideStoresNothingAndNamesTheLine) {
    QByteArray datos = Exportar(QStringLiteral("GRANDE"));
    const int linea = LineaCon(datos, 3, "\"V123\"");  // an equivalence row, after two whole tables
    // The header row and both 600-row tables before it put the line beyond 1200.
    ASSERT_GT(linea, 2 * FilasPorTabla);
    qsizetype inicio = 0;
    // Walks past linea−1 newlines to reach the start of that line; inserting a brace five bytes in
    // breaks that line's JSON.
    for (int i = 1; i < linea; ++i) inicio = datos.indexOf('\n', inicio) + 1;
    datos.insert(inicio + 5, "{");
    const QStringList antes = TodoElContenido();

    // The damage is expected to surface as ArchivoNoValido, carrying the line number and a reason
    // that mentions JSON; an import that returns normally is a failure.
    try {
        Importar(datos, QStringLiteral("IMPORTADA"));
        ADD_FAILURE() << "the damaged file was imported";
    } catch (const ArchivoNoValido& error) {
        EXPECT_EQ(error.Linea(), linea);
        EXPECT_TRUE(error.Motivo().contains(QStringLiteral("JSON"))) << error.Texto().toStdString();
    }
    EXPECT_EQ(TodoElContenido(), antes);
}

// Gives the TEST_P cases their parameters; without an instantiation none of them runs.
INSTANTIAR_EN_MOTORES(IntercambioEnLotes);

}  // namespace
