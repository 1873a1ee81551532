/*
 * Exercises CopiarEstructura, which copies an interface's header row and its rows in the other
 * four tables of TablasInterface under a new name. The copy runs against a seeded database and a
 * scripted operator. Each test seeds interfaces through the PruebaInterfaces helpers, queues the
 * operator's answers to the replace question and to error displays, and runs the copy. It then
 * checks the ResultadoCopia (how the copy ended, whether it replaced, and the rows copied per
 * table), the operator's recorded event texts in order, and the database contents. Both suites are
 * instantiated through INSTANTIAR_EN_MOTORES.
 */
#include "copy/copia_estructura.h"
#include "copy/mensajes_copia.h"
#include "copy/tablas_interface.h"
#include "framework/operador.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

#include <QDate>

namespace {

// Event text the operator records for the success message; compared with the last event of a
// completed copy.
const QString Exito = QStringLiteral("MsgBox 64 Aviso al operador: ") + MensajeCopia::Exito;

class Copia : public PruebaInterfaces {
protected:
    // Records each call as a text in eventos and hands out answers queued in respuestasMsgBox and
    // respuestasError; each test fills the queues before copying.
    OperadorGuionado operador;

    // The window's copy: the operator is asked about an existing name.
    static ResultadoCopia Copiar(const QString& origen, const QString& nuevo) {
        return CopiarEstructura(origen, nuevo, SiExisteNombre::Preguntar);
    }
};

TEST_P(Copia, TypicalRequestCopiesEveryRowAndColumnInOrderOfEvents) {
    // Seeding n gives, by the counts checked below, one header and n rows in each of the four
    // other tables: VENTAS with 4 is 1 + 4 × 4 = 17 rows, and COMPRAS with 2 is 9.
    Sembrar(QStringLiteral("VENTAS"), 4);
    Sembrar(QStringLiteral("COMPRAS"), 2);
    // Per-table snapshots taken before the copy, used to show that the source and a neighbouring
    // interface are left untouched.
    std::array<QStringList, 5> ventasAntes, comprasAntes;
    for (std::size_t i = 0; i < comprasAntes.size(); ++i) {
        ventasAntes[i] = Contenido(i, QStringLiteral("VENTAS"));
        comprasAntes[i] = Contenido(i, QStringLiteral("COMPRAS"));
    }

    const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), QStringLiteral("VENTAS2"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_FALSE(resultado.reemplazo);
    // Counts follow TablasInterface order: one header, then four rows in each child table.
    EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{1, 4, 4, 4, 4}));
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("VENTAS2"));
    EXPECT_EQ(Cuantas(0, QStringLiteral("VENTAS")), 1);
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("COMPRAS")), 1 + 4 * 2);

    // The progress window: started, one text per child row, closed before the message.
    QStringList esperados{QStringLiteral("Progreso Iniciar ") + MensajeCopia::TituloProgreso};
    // 16 progress steps = 4 child tables × 4 rows; the header row gives no step, and the numbering
    // runs on across tables rather than restarting.
    for (int i = 1; i <= 16; ++i) esperados << QStringLiteral("Progreso Avanzar Copiando registro %1").arg(i);
    esperados << QStringLiteral("Progreso Finalizar") << Exito;
    EXPECT_EQ(operador.eventos, esperados);

    // The source and every other interface are exactly as they were.
    for (std::size_t i = 0; i < comprasAntes.size(); ++i) {
        SCOPED_TRACE(TablasInterface()[i].tabla.toStdString());
        EXPECT_EQ(Contenido(i, QStringLiteral("VENTAS")), ventasAntes[i]);
        EXPECT_EQ(Contenido(i, QStringLiteral("COMPRAS")), comprasAntes[i]);
    }
}

TEST_P(Copia, NewNameIsTrimmedAndKeepsItsCase) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    // Both names carry blanks: the source is still found as VENTAS, and the new header is stored
    // trimmed but in its typed case, with its 5 rows (1 + 4 × 1).
    Copiar(QStringLiteral("  VENTAS "), QStringLiteral("  Ventas Nuevas  "));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT NOMBRE FROM V_TA_INTERFACES WHERE NOMBRE <> 'VENTAS'")).toString(),
              QStringLiteral("Ventas Nuevas"));
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("Ventas Nuevas")), 5);
}

struct FinTemprano {
    const char* nombre;
    QString origen;
    QString nuevo;
    ResultadoCopia::Fin fin;
    QString evento;
};


TEST_P(Copia, EarlyEndsLeaveTheDatabaseUnchanged) {
    // Each case ends before anything is written and produces exactly one event, the warning or the
    // replace question.
    const FinTemprano casos[] = {
        {"no selection", QString(), QStringLiteral("NUEVA"), ResultadoCopia::Fin::SinSeleccion,
         QStringLiteral("MsgBox 16 Aviso al operador: ") + MensajeCopia::SinSeleccion},
        {"blank selection", QStringLiteral("   "), QStringLiteral("NUEVA"), ResultadoCopia::Fin::SinSeleccion,
         QStringLiteral("MsgBox 16 Aviso al operador: ") + MensajeCopia::SinSeleccion},
        {"same name in other case and blanks", QStringLiteral("VENTAS"), QStringLiteral(" ventas "),
         ResultadoCopia::Fin::MismoNombre, QStringLiteral("MsgBox 16 Aviso al operador: ") + MensajeCopia::MismoNombre},
        {"existing name answered No", QStringLiteral("VENTAS"), QStringLiteral("COMPRAS"),
         ResultadoCopia::Fin::ReemplazoRechazado, QStringLiteral("MsgBox 36 Aviso al operador: ") + MensajeCopia::YaExiste},
    };
    Sembrar(QStringLiteral("VENTAS"), 2);
    Sembrar(QStringLiteral("COMPRAS"), 1);
    const QStringList antes = TodoElContenido();
    for (const FinTemprano& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Events and answers are reset per case because the operator lives through the whole loop;
        // the queued No only matters for the existing-name case.
        operador.eventos.clear();
        operador.respuestasMsgBox = {Respuesta::No};
        EXPECT_EQ(Copiar(caso.origen, caso.nuevo).fin, caso.fin);
        EXPECT_EQ(operador.eventos, QStringList{caso.evento});
        // The whole database is compared with the snapshot after each case, so an early end that
        // wrote anything would also spoil the next case.
        EXPECT_EQ(TodoElContenido(), antes);
    }
}

TEST_P(Copia, ReplaceAnsweredYesDeletesTheOldRowsAndCopies) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    // The old interface is stored with blanks around its name, yet the target is typed plainly;
    // replacing must find and delete that padded header.
    Sembrar(QStringLiteral("VIEJA"), 5, true, QStringLiteral("  VIEJA "));
    operador.respuestasMsgBox = {Respuesta::Si};

    const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), QStringLiteral("VIEJA"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_TRUE(resultado.reemplazo);
    EXPECT_EQ(operador.eventos.front(), QStringLiteral("MsgBox 36 Aviso al operador: ") + MensajeCopia::YaExiste);
    EXPECT_EQ(operador.eventos.back(), Exito);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("VIEJA"));
    // No header under the padded old spelling remains, so only the new copy holds the name.
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES"), QStringLiteral("NOMBRE = '  VIEJA '")), 0);
}

// What the caller says for an existing name: the window asks, the command
// line replaces or refuses without a question.
struct NombreExistente {
    const char* caso;
    SiExisteNombre siExiste;
    ResultadoCopia::Fin fin;
    bool reemplazado;
};

TEST_P(Copia, AnExistingNameIsAskedAboutReplacedOrRefusedAsTheCallerSays) {
    const NombreExistente casos[] = {
        {"asked, answered Yes", SiExisteNombre::Preguntar, ResultadoCopia::Fin::Copiada, true},
        {"asked, answered No", SiExisteNombre::Preguntar, ResultadoCopia::Fin::ReemplazoRechazado, false},
        {"replaced unasked", SiExisteNombre::Reemplazar, ResultadoCopia::Fin::Copiada, true},
        {"refused unasked", SiExisteNombre::Rechazar, ResultadoCopia::Fin::ReemplazoRechazado, false},
    };
    for (const NombreExistente& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case seeds its own VENTAS and padded DESTINO after CrearEsquema, so all four start
        // from the same contents.
        CrearEsquema();
        Sembrar(QStringLiteral("VENTAS"), 3);
        Sembrar(QStringLiteral("DESTINO"), 1, true, QStringLiteral(" DESTINO "));
        const QStringList antes = TodoElContenido();
        operador.eventos.clear();
        // Yes is queued only where a copy is expected; in the unasked modes the answer goes
        // unused, and the MsgBox 36 count below confirms that no question was shown.
        operador.respuestasMsgBox = {caso.fin == ResultadoCopia::Fin::Copiada ? Respuesta::Si : Respuesta::No};

        const ResultadoCopia resultado =
            CopiarEstructura(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"), caso.siExiste);

        EXPECT_EQ(resultado.fin, caso.fin);
        EXPECT_EQ(resultado.reemplazo, caso.reemplazado);
        const bool pregunta = caso.siExiste == SiExisteNombre::Preguntar;
        EXPECT_EQ(operador.Eventos(QStringLiteral("MsgBox 36")).size(), pregunta ? 1 : 0);
        if (caso.reemplazado) {
            EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"));
            EXPECT_EQ(operador.eventos.back(), Exito);
        } else {
            EXPECT_EQ(TodoElContenido(), antes);
            EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
        }
        // Drops any answer left unconsumed so the next case cannot take it.
        operador.respuestasMsgBox.clear();
    }
}

TEST_P(Copia, StoredKeyWithBlanksIsFoundAsExisting) {
    // A header stored as "  X " is the interface X: the question is asked
    // rather than a second header of that name written.
    Sembrar(QStringLiteral("VENTAS"), 1);
    // The existing X is stored as "  X "; with No answered, the header count of 1 shows that no
    // second header of that name was written.
    Sembrar(QStringLiteral("X"), 1, true, QStringLiteral("  X "));
    operador.respuestasMsgBox = {Respuesta::No};
    EXPECT_EQ(Copiar(QStringLiteral("VENTAS"), QStringLiteral("X")).fin,
              ResultadoCopia::Fin::ReemplazoRechazado);
    EXPECT_EQ(Cuantas(0, QStringLiteral("X")), 1);
}

// Only blanks are trimmed from a name, as the database's LTRIM(RTRIM()) does:
// a tab at its beginning is part of the name, for the existence check too.
struct NombreConTabulador {
    const char* caso;
    QString guardado;  // the interface that exists
    QString nuevo;     // the name typed for the copy
    bool pregunta;     // whether the replace question comes
    long long cabecerasDelNuevo;
};

TEST_P(Copia, ATabIsPartOfTheNameForTheExistenceCheck) {
    // First case: " \tTAB " trims to "\tTAB", the stored name, so the question comes and the
    // header count stays 1. Second case: "\tTAB" differs from "TAB", so there is no question, a
    // new header is written, and TAB keeps its 5 rows.
    const NombreConTabulador casos[] = {
        {"the same tab-name exists: asked, and replaced", QStringLiteral("\tTAB"), QStringLiteral(" \tTAB "), true, 1},
        {"only the name without the tab exists: another name", QStringLiteral("TAB"), QStringLiteral("\tTAB"), false,
         1},
    };
    for (const NombreConTabulador& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CrearEsquema();
        Sembrar(QStringLiteral("VENTAS"), 2);
        Sembrar(caso.guardado, 1);
        operador.eventos.clear();
        operador.respuestasMsgBox = {Respuesta::Si};

        const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), caso.nuevo);

        EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
        EXPECT_EQ(resultado.reemplazo, caso.pregunta);
        EXPECT_EQ(operador.Eventos(QStringLiteral("MsgBox 36")).size(), caso.pregunta ? 1 : 0);
        // The tab is passed as a bound value, so the comparison uses the exact stored name.
        EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES"), QStringLiteral("NOMBRE = ?"), {QStringLiteral("\tTAB")}),
                  caso.cabecerasDelNuevo);
        EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("\tTAB"));
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("TAB")), caso.guardado == QStringLiteral("TAB") ? 5 : 0);
        operador.respuestasMsgBox.clear();
    }
}

TEST_P(Copia, SourceStoredWithBlanksIsSelectedByItsTrimmedName) {
    // The source header is stored padded; copying by its trimmed name still yields all 9 rows (1 +
    // 4 × 2).
    Sembrar(QStringLiteral("BANCOS"), 2, true, QStringLiteral("  BANCOS "));
    Copiar(QStringLiteral("BANCOS"), QStringLiteral("BANCOS2"));
    EsperarCopiaIgual(QStringLiteral("BANCOS"), QStringLiteral("BANCOS2"));
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("BANCOS2")), 9);
}

TEST_P(Copia, NameUsedOnlyInAChildTableIsNoInterface) {
    Sembrar(QStringLiteral("VENTAS"), 2);
    // Seeded with false, HUERFANA has child rows but no header, so it is no existing interface:
    // there is no question, one new header is written, and its old child row stays beside the
    // copied ones.
    Sembrar(QStringLiteral("HUERFANA"), 1, false);
    Copiar(QStringLiteral("VENTAS"), QStringLiteral("HUERFANA"));
    EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 36")).isEmpty());
    EXPECT_EQ(Cuantas(0, QStringLiteral("HUERFANA")), 1);
    EXPECT_EQ(Cuantas(1, QStringLiteral("HUERFANA")), 3);  // the old row beside the two copied
}

TEST_P(Copia, SourceWithoutHeaderAndEmptyChildTables) {
    Sembrar(QStringLiteral("SINCABECERA"), 2, false);
    // Emptying this table leaves a source with no header and one empty child table, so the
    // expected counts are 0 for the header and for that table, and 2 elsewhere.
    Sql(QStringLiteral("DELETE FROM V_TA_Interfaces_Equivalencia"));
    const ResultadoCopia resultado = Copiar(QStringLiteral("SINCABECERA"), QStringLiteral("NUEVA"));
    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{0, 2, 2, 0, 2}));
    EXPECT_EQ(operador.eventos.back(), Exito);
}

TEST_P(Copia, NullsFollowTheRowRules) {
    // Rows are inserted with only their keys, leaving every other column Null, to show what the
    // copy writes for each kind of column.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE) VALUES ('NULOS')"));
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE) VALUES ('NULOS')"));
    Copiar(QStringLiteral("NULOS"), QStringLiteral("COPIA"));

    const QVariantList cabecera = Filas(QStringLiteral("SELECT Exporta, DESCRIPCION, IMPORTE, FECHA_ALTA, DATOS, ACTIVO "
                                                       "FROM V_TA_INTERFACES WHERE NOMBRE = 'COPIA'"))
                                      .value(0);
    ASSERT_EQ(cabecera.size(), 6);
    EXPECT_EQ(cabecera[0].toInt(), 0);           // a Null Exporta becomes 0
    EXPECT_FALSE(cabecera[0].isNull());
    EXPECT_EQ(cabecera[1].toString(), QString());  // text: empty, not Null
    EXPECT_FALSE(cabecera[1].isNull());
    EXPECT_EQ(cabecera[2].toDouble(), 0.0);        // numbers: 0
    EXPECT_FALSE(cabecera[2].isNull());
    EXPECT_TRUE(cabecera[3].isNull());             // a date has no empty value
    EXPECT_TRUE(Escalar(QStringLiteral("SELECT COUNT(*) FROM V_TA_INTERFACES WHERE NOMBRE='COPIA' AND DATOS IS NULL"))
                    .toInt() == 1);                // nor has binary
    EXPECT_EQ(cabecera[5].toInt(), 0);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"),
                     QStringLiteral("INTERFACE='COPIA' AND FECHA IS NULL AND NOTA = '' AND ORDEN = 0")),
              1);
}

TEST_P(Copia, NonNullExportaIsCopiedUnchanged) {
    Sembrar(QStringLiteral("VENTAS"), 0);
    // Sets Exporta on every header, here only VENTAS, to show that the Null-to-0 rule leaves real
    // values alone.
    Sql(QStringLiteral("UPDATE V_TA_INTERFACES SET Exporta = 7"));
    Copiar(QStringLiteral("VENTAS"), QStringLiteral("V2"));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT Exporta FROM V_TA_INTERFACES WHERE NOMBRE='V2'")).toInt(), 7);
}

TEST_P(Copia, ExactValuesSurvive) {
    // One header with an 18-digit decimal, an empty but non-Null binary, a date and non-Latin
    // text.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, TIPO, IMPORTE, DATOS, FECHA_ALTA, DESCRIPCION) "
                       "VALUES (?,?,?,?,?,?)"),
        {QStringLiteral("EXACTA"), QStringLiteral("A"), QStringLiteral("12345678901234.5678"), QByteArray("", 0),
         QDate(1999, 12, 31), QStringLiteral("Ünïcödé 中文 ñ €")});
    Copiar(QStringLiteral("EXACTA"), QStringLiteral("EXACTA2"));
    EXPECT_EQ(Contenido(0, QStringLiteral("EXACTA2")), Contenido(0, QStringLiteral("EXACTA"), true));
    // Compares the decimal as text, so any rounding on the way would show as a different string.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT CAST(IMPORTE AS VARCHAR(40)) FROM V_TA_INTERFACES WHERE NOMBRE='EXACTA2'"))
                  .toString(),
              Escalar(QStringLiteral("SELECT CAST(IMPORTE AS VARCHAR(40)) FROM V_TA_INTERFACES WHERE NOMBRE='EXACTA'"))
                  .toString());
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES"), QStringLiteral("DATOS IS NULL")), 0);  // empty binary stays empty
    // Fixed-width text keeps its padding as the engine stores it.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT TIPO FROM V_TA_INTERFACES WHERE NOMBRE='EXACTA2'")),
              Escalar(QStringLiteral("SELECT TIPO FROM V_TA_INTERFACES WHERE NOMBRE='EXACTA'")));
}

// Texts and bytes that mean something to the forms rows travel in (quotes,
// backslashes, brackets, separators, blanks at either end, an empty text
// beside a Null, the word NULL), in batches of many rows and in single rows.
TEST_P(Copia, TextsWithQuotingCharactersSurviveInBatchesAndAlone) {
    const QStringList textos{
        QStringLiteral("\"entre comillas\""), QStringLiteral("barra \\ invertida \\"), QStringLiteral("\\x41"),
        QStringLiteral("(a,b)"),                QStringLiteral("{1,2}"),                QStringLiteral("\"(\\\")\",{}"),
        QStringLiteral("  blancos  "),          QString(QLatin1String("")),             QStringLiteral("NULL"),
        QStringLiteral("línea\nsiguiente\tfin"), QStringLiteral("'; DELETE FROM V_TA_INTERFACES; --"),
        QStringLiteral("Ñandú 中文 €"),
    };
    // sizeof minus one drops only the terminating NUL and keeps the embedded zero byte inside the
    // value: 11 - 1 = 10 bytes.
    static const char bytes[] = "\"\\(),{} \0\xff";
    const QByteArray binario(bytes, sizeof(bytes) - 1);
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, DATOS, OBSERVACIONES) VALUES (?,?,?)"),
        {QStringLiteral("RAROS"), binario, textos[5]});
    // One detail row per text: CAMPO and FORMATO get the first 50 and 10 characters, NOTA gets the
    // whole text, and ORDEN keeps list order for the comparison.
    for (int i = 0; i < textos.size(); ++i)
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE, ORDEN, CAMPO, FORMATO, NOTA) "
                           "VALUES (?,?,?,?,?)"),
            {QStringLiteral("RAROS"), i, textos[i].left(50), textos[i].left(10), textos[i]});
    // A Null NOTA beside the empty text; ORDEN 99 keeps it out of the comparison below, and it is
    // counted at the end instead.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE, ORDEN, NOTA) VALUES ('RAROS', 99, NULL)"));
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE, ORDEN, VALOR) VALUES ('RAROS', 1, ?)"),
        {textos[1]});

    ASSERT_EQ(Copiar(QStringLiteral("RAROS"), QStringLiteral("RAROS2")).fin, ResultadoCopia::Fin::Copiada);
    const auto textos_de = [&](const QString& nombre) {
        return Filas(QStringLiteral("SELECT ORDEN, CAMPO, FORMATO, NOTA FROM V_TA_INTERFACES_DETALLE "
                                    "WHERE INTERFACE = ? AND ORDEN < 99 ORDER BY ORDEN"),
                     {nombre});
    };
    EXPECT_EQ(textos_de(QStringLiteral("RAROS2")), textos_de(QStringLiteral("RAROS")));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT OBSERVACIONES FROM V_TA_INTERFACES WHERE NOMBRE='RAROS2'")).toString(),
              textos[5]);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT VALOR FROM V_TA_INTERFACES_FILTROS WHERE NOMBRE_INTERFACE='RAROS2'"))
                  .toString(),
              textos[1]);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT DATOS FROM V_TA_INTERFACES WHERE NOMBRE='RAROS2'")).toByteArray(), binario);
    // 2 = the empty text at position 7 plus the Null of row 99, which the copy writes as an empty
    // text, as it does for Null texts elsewhere.
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE='RAROS2' AND NOTA=''")), 2);
}

// Texts of one to four bytes a character in UTF-8, long enough to be read
// again whole, and binary values of every byte, among rows of a batch: on
// PostgreSQL they travel inside the text of an array of rows, written by the
// program itself; on the ODBC engines a value too long for its place in a
// fetched block is read again from its own row.
class CopiaEnLote : public Copia {};

TEST_P(CopiaEnLote, NonLatinTextsAndEveryByteSurviveInABatch) {
    // Adds a binary column of the type given by TipoBinario to the detail table, so a batch
    // carries bytes next to text.
    Sql(QStringLiteral("ALTER TABLE V_TA_INTERFACES_DETALLE ADD BINARIO %1").arg(TipoBinario()));
    QByteArray todos;
    // All 256 byte values in order, 0 through 255.
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    // 5 characters repeated 100 times gives 500, mixing multi-byte letters with a backslash, a
    // quote and a comma.
    const QString largo = QString(QStringLiteral("Ñ中\\\",")).repeated(100);
    const QList<QVariantList> casos{
        {QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x90\x8D\x88"), todos},
        {QStringLiteral("日本語のテキスト"), todos.repeated(4)},
        {largo, QByteArray("", 0)},
        {QStringLiteral("\\"), QByteArray("\\x00", 4)},
        {QStringLiteral("\""), QByteArray(1, '\0')},
        {QStringLiteral(","), QVariant(QMetaType(QMetaType::QByteArray))},
        {QString(QLatin1String("")), QByteArray("\"", 1)},
        {QStringLiteral("ÀÉÎÕÜ àéîõü ØÙÚÛ 付"), QByteArray("(,)", 3)},
    };
    // Seeding 0 gives the header with no detail rows, so the detail table holds only the cases
    // inserted next.
    Sembrar(QStringLiteral("RAROS"), 0);
    for (int i = 0; i < casos.size(); ++i)
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES_DETALLE (INTERFACE, ORDEN, NOTA, BINARIO) VALUES (?,?,?,?)"),
            {QStringLiteral("RAROS"), i, casos[i][0], casos[i][1]});

    ASSERT_EQ(Copiar(QStringLiteral("RAROS"), QStringLiteral("RAROS2")).fin, ResultadoCopia::Fin::Copiada);
    const auto filas = Filas(QStringLiteral("SELECT NOTA, BINARIO FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = ? "
                                            "ORDER BY ORDEN"),
                             {QStringLiteral("RAROS2")});
    ASSERT_EQ(filas.size(), casos.size());
    // The copy is first compared with the source as read back, and then each value with what was
    // inserted.
    EXPECT_EQ(filas, Filas(QStringLiteral("SELECT NOTA, BINARIO FROM V_TA_INTERFACES_DETALLE WHERE INTERFACE = ? "
                                          "ORDER BY ORDEN"),
                           {QStringLiteral("RAROS")}));
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i][0].toString(), casos[i][0].toString());
        // Nullness is checked separately: the typed Null binary must stay Null, while the empty
        // arrays must stay non-Null.
        EXPECT_EQ(filas[i][1].isNull(), casos[i][1].isNull());
        EXPECT_EQ(filas[i][1].toByteArray(), casos[i][1].toByteArray());
    }
}

// Instantiates only the batch suite; Copia has its own instantiation at the end of the file.
INSTANTIAR_EN_MOTORES(CopiaEnLote);

TEST_P(Copia, MixedCaseAndPaddedColumnNames) {
    // Replaces the header table with one whose column names are in mixed case, so the copy must
    // find Exporta and the other columns whatever their case.
    Borrar(QStringLiteral("V_TA_INTERFACES"));
    Sql(QStringLiteral("CREATE TABLE V_TA_INTERFACES (Nombre VARCHAR(60), exporta SMALLINT, Descripcion VARCHAR(50))"));
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES VALUES ('MIXTA', NULL, 'd')"));
    Copiar(QStringLiteral("MIXTA"), QStringLiteral("MIXTA2"));
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES"), QStringLiteral("Nombre='MIXTA2' AND exporta=0 AND Descripcion='d'")),
              1);
}

TEST_P(Copia, TwoHeadersOfTheSameNameGiveOneCopy) {
    Sembrar(QStringLiteral("DOBLE"), 1);
    // A second header whose name trims to DOBLE; the copy still writes a single header.
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, DESCRIPCION) VALUES (' DOBLE', 'segunda')"));
    Copiar(QStringLiteral("DOBLE"), QStringLiteral("UNA"));
    EXPECT_EQ(Cuantas(0, QStringLiteral("UNA")), 1);
}

TEST_P(Copia, HostileNamesAreCopiedExactlyAndChangeNothingElse) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    Sembrar(QStringLiteral("OTRA"), 1);
    // Quotes, an SQL fragment, LIKE wildcards, accents, a 200-character name, a tab and a
    // semicolon; each copy must give 5 rows under that exact name and leave VENTAS and OTRA at 5
    // each.
    const QStringList nombres{
        QStringLiteral("O'Brien"),        QStringLiteral("a';DELETE FROM V_TA_INTERFACES;--"),
        QStringLiteral("100%_x"),         QStringLiteral("Añadidos Ñandú é"),
        QString(200, QLatin1Char('Z')),   QStringLiteral("con\ttabulador"),
        QStringLiteral("a\"b;c"),
    };
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_EQ(Copiar(QStringLiteral("VENTAS"), nombre).fin, ResultadoCopia::Fin::Copiada);
        EXPECT_EQ(CuantasEnTotal(nombre), 5);
        EXPECT_EQ(Escalar(QStringLiteral("SELECT NOMBRE FROM V_TA_INTERFACES WHERE NOMBRE = ?"), {nombre}).toString(),
                  nombre);
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("OTRA")), 5);
        EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS")), 5);
    }
    // "%" and "_" are no patterns: copying from a name with them takes only that name.
    EXPECT_EQ(Copiar(QStringLiteral("100%_x"), QStringLiteral("DESDE_PATRON")).copiadas[0], 1);
}

TEST_P(Copia, FailureAnsweredAbortLeavesNothingAndTheReplacedInterfaceIntact) {
    Sembrar(QStringLiteral("VENTAS"), 5);
    Sembrar(QStringLiteral("DESTINO"), 2);
    const QStringList antes = TodoElContenido();
    // Makes the copy fail at the detail row CAMPO_3; Yes is given for replacing DESTINO and Abort
    // at the error display.
    RechazarDetalle(QStringLiteral("CAMPO_3"));
    operador.respuestasMsgBox = {Respuesta::Si};
    operador.respuestasError = {Respuesta::Anular};

    const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), QStringLiteral("DESTINO"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Anulada);
    ASSERT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);
    // Exactly one error display is expected, with no success message, and the event just before it
    // hides the progress window.
    EXPECT_TRUE(operador.Eventos(QStringLiteral("Error ")).front().startsWith(QStringLiteral("Error Actualizar_Datos")));
    EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
    // The progress window was hidden before the error display.
    const qsizetype error = operador.eventos.indexOf(operador.Eventos(QStringLiteral("Error ")).front());
    EXPECT_EQ(operador.eventos.value(error - 1), QStringLiteral("Progreso Visible 0"));
    // The rejection is lifted before the contents are read back; the snapshot then shows that
    // DESTINO, whose replacement was already accepted, is as it was.
    AceptarDetalle();
    EXPECT_EQ(TodoElContenido(), antes);
}

TEST_P(Copia, FailureAnsweredIgnoreSkipsExactlyThatRow) {
    Sembrar(QStringLiteral("VENTAS"), 6);
    // With Ignore, the detail table gets 5 of 6 rows, giving {1, 5, 6, 6, 6}, and the copy still
    // ends as Copiada with the success message.
    RechazarDetalle(QStringLiteral("CAMPO_4"));
    operador.respuestasError = {Respuesta::Omitir};

    const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(resultado.copiadas, (std::array<long long, 5>{1, 5, 6, 6, 6}));
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);
    EXPECT_EQ(operador.eventos.back(), Exito);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE='NUEVA' AND CAMPO='CAMPO_4'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("V_TA_INTERFACES_DETALLE"), QStringLiteral("INTERFACE='NUEVA'")), 5);
}

TEST_P(Copia, RetryAfterTheCauseIsRemovedSucceeds) {
    Sembrar(QStringLiteral("VENTAS"), 6);
    RechazarDetalle(QStringLiteral("CAMPO_2"));
    operador.respuestasError = {Respuesta::Reintentar};
    // Runs while the error is shown and removes the cause, so the retried row goes in; one error
    // display and a full copy follow.
    operador.alMostrarError = [this] { AceptarDetalle(); };

    const ResultadoCopia resultado = Copiar(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));

    EXPECT_EQ(resultado.fin, ResultadoCopia::Fin::Copiada);
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error ")).size(), 1);
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));
}

// Instantiates the main suite; every TEST_P of Copia runs once for each parameter the macro
// supplies.
INSTANTIAR_EN_MOTORES(Copia);

}  // namespace
