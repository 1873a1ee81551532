#include "manual/pagina_manual.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kPrograma = QStringLiteral("utlinterf");

// One line of the help: its indentation and what follows it.
struct Renglon {
    qsizetype sangria = 0;
    QString texto;
};

Renglon Leer(const QString& linea) {
    qsizetype sangria = 0;
    while (sangria < linea.size() && linea[sangria] == QLatin1Char(' ')) ++sangria;
    return {sangria, linea.mid(sangria)};
}

// Text as roff prints it: a backslash is an escape and a hyphen may be
// printed as a typographic one; a line that begins with a dot or an
// apostrophe would be a request.
QString Escapar(QString texto) {
    texto.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    texto.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (texto.startsWith(QLatin1Char('.')) || texto.startsWith(QLatin1Char('\'')))
        texto.prepend(QStringLiteral("\\&"));
    return texto;
}

bool EsOrden(const QString& texto) {
    return texto == kPrograma || texto.startsWith(kPrograma + QLatin1Char(' '));
}

// A word in capitals stands for something the reader supplies.
bool EsMarcador(const QString& palabra) {
    static const QRegularExpression mayusculas(QStringLiteral("^\\p{Lu}{2,}$"));
    return mayusculas.match(palabra).hasMatch();
}

QString Termino(const QString& termino) {
    QStringList partes;
    for (const QString& palabra : termino.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        partes << (EsMarcador(palabra) ? QStringLiteral("\\fI") : QStringLiteral("\\fB")) + Escapar(palabra) +
                      QStringLiteral("\\fR");
    return partes.join(QLatin1Char(' '));
}

// An item: a term, two or more blanks, and the start of its description.
const QRegularExpression& Item() {
    static const QRegularExpression item(QStringLiteral("^(\\S(?:.*?\\S)?) {2,}(\\S.*)$"));
    return item;
}

class Pagina {
public:
    explicit Pagina(QString& salida) : salida_(salida) {}

    void Seccion(const QString& titulo) {
        Cerrar();
        Linea(QStringLiteral(".SH ") + titulo);
        primero_ = true;
    }

    // One line of the help inside a section (the preamble included).
    void Agregar(const Renglon& renglon) {
        if (renglon.texto.isEmpty()) {
            Cerrar();
            return;
        }
        if (EsOrden(renglon.texto)) {
            Abrir(Bloque::Orden);
            Linea(QStringLiteral("\\fB") + kPrograma + QStringLiteral("\\fR") +
                  Escapar(renglon.texto.mid(kPrograma.size())));
            return;
        }
        if ((bloque_ == Bloque::Item || bloque_ == Bloque::Nota) && renglon.sangria == columna_) {
            Linea(Escapar(renglon.texto));
            return;
        }
        if (renglon.texto.startsWith(QStringLiteral("- "))) {
            Cerrar();
            Linea(QStringLiteral(".IP \\(bu 2"));
            Linea(Escapar(renglon.texto.mid(2)));
            Empezado(Bloque::Nota, renglon.sangria + 2);
            return;
        }
        const QRegularExpressionMatch item = Item().match(renglon.texto);
        if (item.hasMatch()) {
            Cerrar();
            Linea(QStringLiteral(".TP"));
            Linea(Termino(item.captured(1)));
            Linea(Escapar(item.captured(2)));
            Empezado(Bloque::Item, renglon.sangria + item.capturedStart(2));
            return;
        }
        Abrir(Bloque::Texto);
        Linea(Escapar(renglon.texto));
    }

    void Cerrar() {
        if (bloque_ == Bloque::Orden) {
            if (!primeraSeccion_) Linea(QStringLiteral(".RE"));
            Linea(QStringLiteral(".fi"));
        }
        bloque_ = Bloque::Ninguno;
    }

    // The sections before the help's first heading (synopsis, description)
    // carry their commands at the margin; later ones indent them.
    void FinPreambulo() { primeraSeccion_ = false; }

    void Linea(const QString& linea) { salida_ += linea + QLatin1Char('\n'); }

private:
    enum class Bloque { Ninguno, Texto, Item, Nota, Orden };

    void Abrir(Bloque bloque) {
        if (bloque_ == bloque) return;
        Cerrar();
        if (!primero_) Linea(QStringLiteral(".PP"));
        if (bloque == Bloque::Orden) {
            Linea(QStringLiteral(".nf"));
            if (!primeraSeccion_) Linea(QStringLiteral(".RS 4"));
        }
        Empezado(bloque, 0);
    }

    void Empezado(Bloque bloque, qsizetype columna) {
        bloque_ = bloque;
        columna_ = columna;
        primero_ = false;
    }

    QString& salida_;
    Bloque bloque_ = Bloque::Ninguno;
    qsizetype columna_ = 0;
    bool primero_ = true;
    bool primeraSeccion_ = true;
};

// A section heading: a line at the margin that ends in ":" and follows a
// blank line (the end of a sentence that happens to end in ":" does not).
bool EsTitulo(const Renglon& renglon, bool anteriorEnBlanco) {
    return anteriorEnBlanco && renglon.sangria == 0 && renglon.texto.size() > 1 &&
           renglon.texto.endsWith(QLatin1Char(':'));
}

}  // namespace

QString PaginaManual(const QString& ayuda, const QString& version, const QString& fecha) {
    QStringList lineas = ayuda.split(QLatin1Char('\n'));
    const QString primera = lineas.isEmpty() ? QString() : lineas.takeFirst();
    const qsizetype dosPuntos = primera.indexOf(QStringLiteral(": "));
    QString resumen = dosPuntos < 0 ? primera : primera.mid(dosPuntos + 2);
    if (resumen.endsWith(QLatin1Char('.'))) resumen.chop(1);

    QString salida;
    Pagina pagina(salida);
    pagina.Linea(QStringLiteral(".\\\" -*- coding: UTF-8 -*-"));
    pagina.Linea(QStringLiteral(".\\\" Made from the text of \"utlinterf --help\" when the program is built."));
    pagina.Linea(QStringLiteral(".TH %1 1 \"%2\" \"%3\" \"Órdenes de usuario\"")
                     .arg(kPrograma.toUpper(), fecha, Escapar(version.trimmed())));
    // groff would break the Spanish words by its English patterns.
    pagina.Linea(QStringLiteral(".nh"));
    pagina.Seccion(QStringLiteral("NOMBRE"));
    pagina.Linea(kPrograma + QStringLiteral(" \\- ") + Escapar(resumen));

    bool preambulo = true;
    bool sinopsis = false;
    bool descripcion = false;
    bool anteriorEnBlanco = true;
    for (const QString& linea : std::as_const(lineas)) {
        const Renglon renglon = Leer(linea);
        if (EsTitulo(renglon, anteriorEnBlanco)) {
            preambulo = false;
            pagina.Cerrar();
            pagina.FinPreambulo();
            pagina.Seccion(renglon.texto.chopped(1).toUpper());
        } else {
            if (preambulo && !renglon.texto.isEmpty()) {
                // Before the first heading: commands make the synopsis, the
                // rest the description.
                if (EsOrden(renglon.texto) && !sinopsis) {
                    pagina.Seccion(QStringLiteral("SINOPSIS"));
                    sinopsis = true;
                } else if (!EsOrden(renglon.texto) && !descripcion) {
                    pagina.Seccion(QStringLiteral("DESCRIPCIÓN"));
                    descripcion = true;
                }
            }
            pagina.Agregar(renglon);
        }
        anteriorEnBlanco = renglon.texto.isEmpty();
    }
    pagina.Cerrar();
    return salida;
}
