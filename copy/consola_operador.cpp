/*
 * Ends the process with 0 for code 0 and with the database-error code for any other code.
 */
#include "copy/consola_operador.h"

#include "copy/consola_codigos.h"
#include "framework/plataforma.h"

void OperadorLineaComandos::TerminarPrograma(int codigo) {
    plataforma::TerminarProceso(codigo == 0 ? SalidaConsola::Hecho : SalidaConsola::BaseDatos);
}
