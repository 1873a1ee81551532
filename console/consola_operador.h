#pragma once

#include "framework/operador_consola.h"

// The operator of the command line. It prints like the console operator
// (messages and errors, each error with its statement, on standard error;
// progress there only when it is a terminal) and answers every error with
// abort, so any failure abandons the whole copy. It differs in two answers:
// - the question whether to replace an existing interface is answered Yes
//   only when the command line said --replace;
// - a program ended by its own code (the start-up that cannot open the
//   database) exits with the database-error code.
class OperadorLineaComandos : public OperadorConsola {
public:
    explicit OperadorLineaComandos(bool aceptaReemplazo) : aceptaReemplazo_(aceptaReemplazo) {}

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    [[noreturn]] void TerminarPrograma(int codigo) override;

private:
    bool aceptaReemplazo_;
};

// Installs an operator for as long as it lives; the console operator after.
class OperadorInstalado {
public:
    explicit OperadorInstalado(Operador& operador) { InstalarOperador(&operador); }
    ~OperadorInstalado() { InstalarOperador(nullptr); }
    OperadorInstalado(const OperadorInstalado&) = delete;
    OperadorInstalado& operator=(const OperadorInstalado&) = delete;
};
