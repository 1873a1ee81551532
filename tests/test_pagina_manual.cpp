// The manual page made from the text of --help.

#include "console/consola_ayuda.h"
#include "manual/pagina_manual.h"
#include "support/impresion_qt.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// Ends in a newline, as version output does. The header test expects the .TH line to carry it
// without that newline.
const QString kVersion = QStringLiteral("utlinterf 9.8.7\n");
const QString kFecha = QStringLiteral("2026-01-31");

// Every test builds the page with the same fixed version and date, so the header text is
// predictable.
QString Pagina(const QString& ayuda) {
    return PaginaManual(ayuda, kVersion, kFecha);
}

// What a reader of the page reads, word by word: requests and font changes
// left out, escapes undone, the page's own sections (name, synopsis,
// description) without their headings, the name's line left out.
QStringList PalabrasDeLaPagina(const QString& pagina) {
    QStringList palabras;
    bool enNombre = false;
    // A .SH line opens a section. The body of NOMBRE is skipped until the next heading, and any
    // other line starting with '.' is a request and is dropped.
    for (QString linea : pagina.split(QLatin1Char('\n'))) {
        if (linea.startsWith(QStringLiteral(".SH "))) {
            const QString titulo = linea.mid(4);
            enNombre = titulo == QLatin1String("NOMBRE");
            // The help has no headings for the page's own three sections. Other headings count as
            // words, matching the capitalised headings of the help.
            if (enNombre || titulo == QLatin1String("SINOPSIS") || titulo == QStringLiteral("DESCRIPCIÓN")) continue;
            linea = titulo;
        } else if (linea.startsWith(QLatin1Char('.'))) {
            continue;
        } else if (enNombre) {
            continue;
        }
        // Font escapes go first, then the dash and backslash escapes are undone and the \& guard
        // is removed. For example, '\fB\-\-list\fR' reads '--list'.
        linea.remove(QRegularExpression(QStringLiteral("\\\\f[BIR]")));
        linea.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        linea.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        linea.remove(QStringLiteral("\\&"));
        // Splitting on spaces with SkipEmptyParts makes indentation and runs of spaces irrelevant.
        palabras << linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return palabras;
}

// The words of the help as the page should give them: after its first line
// (the page's name), headings in capitals without their colon, the dash of
// a note left out (the page draws a bullet).
QStringList PalabrasDeLaAyuda(const QString& ayuda) {
    QStringList palabras;
    // Starts true so that a heading right after the skipped first line still counts.
    bool anteriorEnBlanco = true;
    const QStringList lineas = ayuda.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        // A heading is an unindented line ending in ':' that follows a blank line, so 'Opciones:'
        // gives 'OPCIONES'. A colon-ended line that follows text stays text.
        if (anteriorEnBlanco && !linea.startsWith(QLatin1Char(' ')) && linea.endsWith(QLatin1Char(':')))
            linea = linea.chopped(1).toUpper();
        else if (linea.trimmed().startsWith(QStringLiteral("- ")))
            linea = linea.trimmed().mid(2);
        // Taken from the rewritten line, so only a truly empty line, not one made of spaces,
        // allows the next heading.
        anteriorEnBlanco = linea.isEmpty();
        palabras << linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return palabras;
}

TEST(PaginaManual, SaysEveryWordOfTheHelpInItsOrder) {
    const QString pagina = Pagina(TextoAyuda());

    // The whole word sequences are compared, so any dropped, duplicated or reordered word fails.
    EXPECT_EQ(PalabrasDeLaPagina(pagina), PalabrasDeLaAyuda(TextoAyuda()));
}

TEST(PaginaManual, HasTheSectionsOfAManualPageAndItsHeader) {
    const QString pagina = Pagina(TextoAyuda());

    EXPECT_TRUE(pagina.startsWith(QStringLiteral(".\\\" -*- coding: UTF-8 -*-\n"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("\n.TH UTLINTERF 1 \"2026-01-31\" \"utlinterf 9.8.7\" ")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("\n.SH NOMBRE\nutlinterf \\- copia de estructura de interfaces\n")));
    QStringList secciones;
    // MultilineOption makes ^ and $ match at each line, collecting every heading in page order.
    for (const QRegularExpressionMatch& titulo :
         QRegularExpression(QStringLiteral("^\\.SH (.*)$"), QRegularExpression::MultilineOption).globalMatch(pagina))
        secciones << titulo.captured(1);
    EXPECT_EQ(secciones, (QStringList{"NOMBRE", "SINOPSIS", "DESCRIPCIÓN", "OPCIONES", "CONEXIÓN",
                                      "ARCHIVO DE INTERFACE", "SALIDA", "CÓDIGOS DE SALIDA", "ARCHIVOS", "EJEMPLOS",
                                      "NOTAS"}));
}

TEST(PaginaManual, EveryOptionEntryAndExitCodeIsATaggedParagraph) {
    const QString pagina = Pagina(TextoAyuda());

    // Each term must sit on its own line right after .TP: option names bold, placeholders italic,
    // dashes escaped as \-.
    for (const char* termino :
         {"\\fB\\-\\-list\\fR", "\\fB\\-\\-copy\\fR \\fIORIGEN\\fR", "\\fB\\-\\-to\\fR \\fINUEVO\\fR",
          "\\fB\\-\\-replace\\fR", "\\fB\\-\\-dry\\-run\\fR", "\\fB\\-\\-help\\fR", "\\fB\\-\\-version\\fR",
          "\\fB@DbName=BASE;\\fR", "\\fB@Usuario=USUARIO;\\fR", "\\fB@Password=CLAVE;\\fR",
          "\\fB@Server=SERVIDOR;\\fR", "\\fB0\\fR", "\\fB1\\fR", "\\fB2\\fR", "\\fB3\\fR", "\\fBCN000pr.INI\\fR",
          "\\fBconsultas.qlx\\fR"})
        EXPECT_TRUE(pagina.contains(QStringLiteral(".TP\n") + QString::fromUtf8(termino) + QLatin1Char('\n')))
            << termino;
}

// A piece of help, and what its page must hold.
struct CasoPagina {
    const char* nombre;
    const char* ayuda;
    const char* contiene;
};

class TraduccionPagina : public ::testing::TestWithParam<CasoPagina> {};

TEST_P(TraduccionPagina, ReadsTheLayoutOfTheHelp) {
    const CasoPagina& caso = GetParam();
    // Each case gives a small help whose first line is the page's name. Only containment is
    // checked, so the rest of the output is free.
    const QString pagina = Pagina(QString::fromUtf8(caso.ayuda));

    EXPECT_TRUE(pagina.contains(QString::fromUtf8(caso.contiene))) << pagina.toStdString();
}

// Covered here: commands before the first heading become an unfilled synopsis with the program
// name in bold, and lines starting with '.' or an apostrophe get the \& guard.
INSTANTIATE_TEST_SUITE_P(
    Casos, TraduccionPagina,
    ::testing::Values(
        CasoPagina{"CommandsBeforeTheFirstHeadingAreTheSynopsis",
                   "prog: algo.\n\n  utlinterf --list X\n  utlinterf\n\nTexto.\n",
                   ".SH SINOPSIS\n.nf\n\\fButlinterf\\fR \\-\\-list X\n\\fButlinterf\\fR\n.fi\n.SH DESCRIPCIÓN\nTexto.\n"},
        CasoPagina{"HeadingOnlyAfterABlankLine", "prog: algo.\n\nUna frase que termina en\ndos puntos:\n",
                   ".SH DESCRIPCIÓN\nUna frase que termina en\ndos puntos:\n"},
        CasoPagina{"ItemAndItsContinuation",
                   "prog: algo.\n\nOpciones:\n  --to NUEVO   El nombre\n               de la copia.\n  Y luego texto.\n",
                   ".SH OPCIONES\n.TP\n\\fB\\-\\-to\\fR \\fINUEVO\\fR\nEl nombre\nde la copia.\n.PP\nY luego texto.\n"},
        CasoPagina{"NoteAndItsContinuation", "prog: algo.\n\nNotas:\n  - Una nota\n    que sigue.\n  - Otra.\n",
                   ".SH NOTAS\n.IP \\(bu 2\nUna nota\nque sigue.\n.IP \\(bu 2\nOtra.\n"},
        CasoPagina{"CommandsInASectionAreIndentedAndUnfilled",
                   "prog: algo.\n\nEjemplos:\n  utlinterf --copy \"A B\" \\\n",
                   ".SH EJEMPLOS\n.nf\n.RS 4\n\\fButlinterf\\fR \\-\\-copy \"A B\" \\e\n.RE\n.fi\n"},
        CasoPagina{"ALineThatWouldBeARequestIsNot", "prog: algo.\n\nA:\n  .oculto y 'apóstrofo\n  'al inicio\n",
                   ".SH A\n\\&.oculto y 'apóstrofo\n\\&'al inicio\n"},
        CasoPagina{"PlaceholderInCapitalsIsItalicOthersBold", "prog: algo.\n\nA:\n  @Clave=VALOR; DATO x  texto\n",
                   ".TP\n\\fB@Clave=VALOR;\\fR \\fIDATO\\fR \\fBx\\fR\ntexto\n"}),
    [](const ::testing::TestParamInfo<CasoPagina>& info) { return std::string(info.param.nombre); });

}  // namespace
