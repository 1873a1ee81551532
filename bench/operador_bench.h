#pragma once

#include "framework/operador.h"

#include <QString>
#include <QStringList>

// The operator of a benchmark run: answers Yes to the replace question,
// abandons at the first error (a measured copy must not skip rows), and
// keeps the progress window's texts the way a window would: it takes each
// one and remembers the last. Installs itself while it lives.
class OperadorBench : public Operador {
public:
    OperadorBench();
    ~OperadorBench() override;
    OperadorBench(const OperadorBench&) = delete;
    OperadorBench& operator=(const OperadorBench&) = delete;

    // Forgets everything recorded, before a new copy.
    void Reiniciar();

    long long avances = 0;       // ProgresoAvanzar calls
    QString ultimoAvance;        // the last progress text
    QStringList mensajes;        // message boxes, "<estilo>: <texto>"
    QStringList errores;         // errors shown, with their statements

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) override;
    void ProgresoIniciar(const QString& titulo) override;
    void ProgresoAvanzar(const QString& texto) override;
    void ProgresoFinalizar() override;
    void ProgresoVisible(bool visible) override;
    [[noreturn]] void TerminarPrograma(int codigo) override;
};
