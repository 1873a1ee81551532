#pragma once

#include <QString>

class VistaCopia;

// The window's export and import, behind its list's context menu. Every
// message goes through the operator, every failure to the error display
// with retry, ignore and abort ("Exportar_Interface", "Importar_Interface").

// Writes the interface selected in `ventana` to the file `ruta`, whole or
// not at all (under a temporary name until it is complete). Without a
// selection it says so, as Accept does.
void Exportar_Interface(VistaCopia& ventana, const QString& ruta);

// Reads the interface file `ruta` and writes it under the name typed in
// `ventana`, or under the name the file records when the box is blank: the
// copy's replace question, progress window and success message, and the
// list refilled afterwards. A file that is not a complete interface file is
// told with its reason and stores nothing.
void Importar_Interface(VistaCopia& ventana, const QString& ruta);

// The window's texts for both.
namespace MensajeIntercambio {
inline const QString Exportar = QStringLiteral("Exportar…");
inline const QString Importar = QStringLiteral("Importar…");
inline const QString Exportada = QStringLiteral("La interface «%1» se exportó a %2");
inline const QString NoValido = QStringLiteral("No se puede importar %1: %2");
inline const QString ContextoExportar = QStringLiteral("Exportar_Interface");
inline const QString ContextoImportar = QStringLiteral("Importar_Interface");
}  // namespace MensajeIntercambio
