#include "console/consola_operador.h"

#include "console/consola_codigos.h"
#include "console/consola_salida.h"
#include "framework/plataforma.h"

namespace {
bool EsPregunta(int estilo) {
    return (estilo & 0x0F) == (Estilo::Pregunta & 0x0F);
}
}  // namespace

int OperadorLineaComandos::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    const int respuesta = OperadorConsola::MsgBox(texto, estilo, titulo);
    if (!EsPregunta(estilo)) return respuesta;
    EscribirAviso(aceptaReemplazo_ ? QStringLiteral("Respuesta: Sí (--replace)") : QStringLiteral("Respuesta: No"));
    return aceptaReemplazo_ ? Respuesta::Si : Respuesta::No;
}

void OperadorLineaComandos::TerminarPrograma(int codigo) {
    plataforma::TerminarProceso(codigo == 0 ? SalidaConsola::Hecho : SalidaConsola::BaseDatos);
}
