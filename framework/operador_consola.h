#pragma once

#include "framework/operador.h"

// The operator of a run without windows: messages and errors go to standard
// error, every error is answered with abort and every question with No, and
// the progress window is a line on standard error when that is a terminal.
class OperadorConsola : public Operador {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) override;
    void ProgresoIniciar(const QString& titulo) override;
    void ProgresoAvanzar(const QString& texto) override;
    void ProgresoFinalizar() override;
    void ProgresoVisible(bool visible) override;
    [[noreturn]] void TerminarPrograma(int codigo) override;

private:
    bool progresoEnTerminal_ = false;
    long avances_ = 0;
};
