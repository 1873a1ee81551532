#pragma once

#include "framework/operador_consola.h"

// The operator of the command line. It prints like the console operator
// (messages and errors, each error with its statement, on standard error;
// progress there only when it is a terminal), answers every error with
// abort, so any failure abandons the whole copy, and every question with No
// (the copy asks none: the command line tells it what to do with an
// existing name). It differs in one answer: a program ended by its own code
// (the start-up that cannot open the database) exits with the
// database-error code.
class OperadorLineaComandos : public OperadorConsola {
public:
    [[noreturn]] void TerminarPrograma(int codigo) override;
};

// Installs an operator for as long as it lives; the console operator after.
class OperadorInstalado {
public:
    explicit OperadorInstalado(Operador& operador) { InstalarOperador(&operador); }
    ~OperadorInstalado() { InstalarOperador(nullptr); }
    OperadorInstalado(const OperadorInstalado&) = delete;
    OperadorInstalado& operator=(const OperadorInstalado&) = delete;
};
