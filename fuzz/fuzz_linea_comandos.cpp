// libFuzzer target: the command-line reader with any text at all.
//
// LeerLineaComandos traps only the invalid-call error (5) of each step; with
// 64-bit positions no other error can arise, so anything that leaves it (an
// ErrorSistema of another number or any other exception) ends the run as a
// crash, and so does a value that breaks what an entry's value always is.
// Needs no QCoreApplication: only strings and the utilities object are used.

#include "startup/linea_comandos.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A value is what lies between its key's "=" and the next ";", with the
// spaces at its ends cut: it can hold neither a ";" nor end in a space.
void ComprobarValor(const QString& valor) {
    if (valor.contains(QLatin1Char(';'))) std::abort();
    if (!valor.isEmpty() && (valor.front() == QLatin1Char(' ') || valor.back() == QLatin1Char(' ')))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString linea =
        QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    const ValoresConexion valores = LeerLineaComandos(linea);
    ComprobarValor(valores.servidor);
    ComprobarValor(valores.baseDatos);
    ComprobarValor(valores.usuario);
    ComprobarValor(valores.clave);
    // Nothing read when no key is in the text.
    if (!linea.contains(QLatin1Char('@')) &&
        !(valores.servidor.isEmpty() && valores.baseDatos.isEmpty() && valores.usuario.isEmpty() &&
          valores.clave.isEmpty()))
        std::abort();
    return 0;
}
