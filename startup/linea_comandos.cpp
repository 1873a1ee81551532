#include "startup/linea_comandos.h"

#include "framework/error_sistema.h"
#include "framework/obj_utiles.h"
#include "framework/trampas.h"

#include <array>

namespace {

struct EntradaBuscada {
    QLatin1StringView clave;
    QString ValoresConexion::*destino;
};

// The keys in the order they are looked for.
const std::array<EntradaBuscada, 4> kEntradas = {{
    {QLatin1StringView("@Server"), &ValoresConexion::servidor},
    {QLatin1StringView("@DbName"), &ValoresConexion::baseDatos},
    {QLatin1StringView("@Usuario"), &ValoresConexion::usuario},
    {QLatin1StringView("@Password"), &ValoresConexion::clave},
}};

// Position (1-based) of the first occurrence of `clave`, in any letter case,
// that is an entry's key: the first character after it other than a space is
// "=". A longer key that starts with the same text ("@UsuarioLogeado") or the
// key's text inside another entry's value does not count. 0 when there is none.
qsizetype PosicionEntrada(const QString& texto, const QString& clave) {
    qsizetype desde = 0;
    for (;;) {
        const qsizetype donde = texto.indexOf(clave, desde, Qt::CaseInsensitive);
        if (donde < 0) return 0;
        qsizetype siguiente = donde + clave.size();
        while (siguiente < texto.size() && texto[siguiente] == QLatin1Char(' ')) ++siguiente;
        if (siguiente < texto.size() && texto[siguiente] == QLatin1Char('=')) return donde + 1;
        desde = donde + 1;
    }
}

// Position (1-based) of the first `caracter` at or after `inicio`; 0 when none.
qsizetype PosicionDesde(const QString& texto, qsizetype inicio, QChar caracter) {
    return texto.indexOf(caracter, inicio - 1) + 1;
}

// The `largo` characters of `texto` from position `inicio` (1-based); fewer
// when the text ends first. A position before the first character or a
// negative length is an invalid call.
QString Cortar(const QString& texto, qsizetype inicio, qsizetype largo) {
    if (inicio < 1 || largo < 0)
        throw ErrorSistema(NumeroError::LlamadaNoValida,
                           QStringLiteral("Llamada a procedimiento o argumento no válido"));
    return texto.mid(inicio - 1, largo);
}

// The text without the spaces at its ends; tabs and other blanks stay.
QString RecortarEspacios(const QString& texto) {
    qsizetype desde = 0;
    qsizetype hasta = texto.size();
    while (desde < hasta && texto[desde] == QLatin1Char(' ')) ++desde;
    while (hasta > desde && texto[hasta - 1] == QLatin1Char(' ')) --hasta;
    return texto.sliced(desde, hasta - desde);
}

}  // namespace

ValoresConexion LeerLineaComandos(const QString& copiaTrabajo) {
    ValoresConexion valores;
    for (const EntradaBuscada& entrada : kEntradas) {
        QString clave;
        qsizetype inicio = 0;
        qsizetype largo = 0;
        bool presente = false;
        // The value passes from step to step in one variable: a step that
        // fails leaves it as the previous step had it.
        QString valor;

        PasoInicio([&] { clave = entrada.clave; });
        PasoInicio([&] { inicio = PosicionEntrada(copiaTrabajo, clave); });
        PasoInicio([&] { presente = inicio != 0; });
        if (presente) {
            PasoInicio([&] { largo = PosicionDesde(copiaTrabajo, inicio, QLatin1Char(';')) - clave.size() - inicio; });
            PasoInicio([&] { valor = Cortar(copiaTrabajo, inicio + clave.size(), largo); });
            PasoInicio([&] { valor = ObjUtiles().QuitarCaracter(valor, QStringLiteral("=")); });
            PasoInicio([&] { valor = RecortarEspacios(valor); });
        } else {
            PasoInicio([&] { valor.clear(); });
        }
        valores.*entrada.destino = valor;
    }
    return valores;
}
