#pragma once

#include "framework/operador.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// A scripted operator: answers come from queues filled by the test, and
// everything shown is recorded in order, one line per event, so a test can
// compare the whole conversation.
class OperadorGuionado : public Operador {
public:
    OperadorGuionado();   // installs itself as the program's operator
    ~OperadorGuionado() override;

    // Answers to hand out, in order. When a queue is empty: message boxes
    // answer Aceptar (questions: No) and error displays answer Anular.
    std::deque<int> respuestasMsgBox;
    std::deque<int> respuestasError;

    // Everything shown, in order: "MsgBox <estilo> <titulo>: <texto>",
    // "Error <contexto> <numero>: <descripcion>" (followed by " | sin Omitir: <motivo>"
    // when the display offers no ignore), "Progreso Iniciar <titulo>",
    // "Progreso Avanzar <texto>" (only when registrarAvances), "Progreso Finalizar",
    // "Progreso Visible 0|1", "Terminar <codigo>".
    QStringList eventos;
    bool registrarAvances = true;
    // Runs each time an error is shown, before the answer is taken: a test
    // removes the cause of a failure here to prove that retry then works.
    std::function<void()> alMostrarError;
    // Runs at each progress text, with the number of texts so far: a test
    // makes something happen in the middle of a copy here.
    std::function<void(long)> alAvanzar;
    long avances = 0;
    bool terminado = false;
    int codigoTerminacion = -1;

    // Only the events that start with `prefijo`.
    QStringList Eventos(const QString& prefijo) const;

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    // A scripted Omitir is handed out even where the display offers no
    // ignore, so a test can prove the program does not act on it.
    int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) override;
    void ProgresoIniciar(const QString& titulo) override;
    void ProgresoAvanzar(const QString& texto) override;
    void ProgresoFinalizar() override;
    void ProgresoVisible(bool visible) override;
    [[noreturn]] void TerminarPrograma(int codigo) override;
};
