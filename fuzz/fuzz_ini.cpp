// libFuzzer target: the settings-file reader with any bytes as the file's
// content. Each input is searched for a few fixed section/key names and for
// the first section and key the input itself names, so the fuzzer reaches the
// matching paths by writing names rather than by guessing ours.
//
// A crash, a sanitizer report or a broken rule below ends the run. Needs no
// QCoreApplication: BuscarValorIni only decodes and searches text.

#include "framework/ini_texto.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Nombres {
    QString seccion;
    QString clave;
};

// Names written only in ASCII letters, so changing their case cannot change
// what they match.
const Nombres kFijos[] = {
    {QStringLiteral("contable|utlinterf"), QStringLiteral("servidor")},
    {QStringLiteral("general"), QStringLiteral("empresa")},
    {QStringLiteral("s"), QStringLiteral("a")},
    {QString(), QString()},
};

// The section between the text's first "[" and the "]" after it, and the key
// before the first "=" after that, on its own line. Empty when missing.
Nombres NombresDelTexto(const QString& texto) {
    Nombres nombres;
    const qsizetype abre = texto.indexOf(QLatin1Char('['));
    if (abre < 0) return nombres;
    const qsizetype cierra = texto.indexOf(QLatin1Char(']'), abre + 1);
    if (cierra < 0) return nombres;
    nombres.seccion = texto.sliced(abre + 1, cierra - abre - 1).trimmed();
    const qsizetype igual = texto.indexOf(QLatin1Char('='), cierra + 1);
    if (igual < 0) return nombres;
    qsizetype inicio = igual;
    while (inicio > cierra + 1 && texto[inicio - 1] != QLatin1Char('\n') && texto[inicio - 1] != QLatin1Char('\r'))
        --inicio;
    nombres.clave = texto.sliced(inicio, igual - inicio).trimmed();
    return nombres;
}

// A value comes from one line: it holds no line break.
std::optional<QString> Buscar(QByteArrayView contenido, const QString& seccion, const QString& clave) {
    std::optional<QString> valor = BuscarValorIni(contenido, seccion, clave);
    if (valor && (valor->contains(QLatin1Char('\n')) || valor->contains(QLatin1Char('\r')))) std::abort();
    return valor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArrayView contenido(datos, static_cast<qsizetype>(tamano));

    for (const Nombres& nombres : kFijos) {
        const std::optional<QString> minusculas = Buscar(contenido, nombres.seccion, nombres.clave);
        const std::optional<QString> mayusculas = Buscar(contenido, nombres.seccion.toUpper(), nombres.clave.toUpper());
        // Names are compared without regard to case.
        if (minusculas != mayusculas) std::abort();
    }

    const Nombres delTexto = NombresDelTexto(QString::fromUtf8(contenido));
    Buscar(contenido, delTexto.seccion, delTexto.clave);
    Buscar(contenido, delTexto.seccion, delTexto.clave.toLower());
    return 0;
}
