#pragma once

#include "framework/operador.h"

#include <memory>

class TraduccionQt;
class VentanaProgreso;

// The operator of the dialog: message boxes, the error display and the
// progress window are Qt windows in front of the active window, and ending
// the program ends the process at once.
class OperadorQt : public Operador {
public:
    OperadorQt();
    ~OperadorQt() override;

    // Styles 16, 48, 64: stop, warning or information icon and "Aceptar";
    // style 36: question icon, "Sí" and "No", "Sí" the default.
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    // Titled with the context label; "Anular", "Reintentar" and "Omitir"
    // ("Omitir" left out, and `sinOmitir` shown under the error, for a step
    // that cannot be skipped); Esc or the close box count as "Anular".
    int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) override;

    void ProgresoIniciar(const QString& titulo) override;
    void ProgresoAvanzar(const QString& texto) override;
    void ProgresoFinalizar() override;
    void ProgresoVisible(bool visible) override;

    [[noreturn]] void TerminarPrograma(int codigo) override;

private:
    std::unique_ptr<TraduccionQt> traduccion_;
    std::unique_ptr<VentanaProgreso> progreso_;
};
