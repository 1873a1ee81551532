#pragma once

#include <QString>

class ErrorSistema;

// Answers of a message box, as the suite's platform numbers them.
namespace Respuesta {
constexpr int Aceptar = 1;
constexpr int Anular = 3;
constexpr int Reintentar = 4;
constexpr int Omitir = 5;
constexpr int Si = 6;
constexpr int No = 7;
}  // namespace Respuesta

// Message-box style values (icon plus buttons) that the program uses.
namespace Estilo {
constexpr int Critico = 16;        // stop icon, OK
constexpr int Pregunta = 36;       // question icon, Yes and No, Yes the default
constexpr int Exclamacion = 48;    // warning icon, OK
constexpr int Informacion = 64;    // information icon, OK
}  // namespace Estilo

inline const QString TituloAviso = QStringLiteral("Aviso al operador");

// Everything the program shows to the operator or asks of them, and ending
// the program, goes through this interface. The dialog implements it with Qt
// windows, the command line with the console, the tests with scripted answers.
class Operador {
public:
    virtual ~Operador() = default;

    // A modal message box; returns the answer (Respuesta::Aceptar, Si, No).
    virtual int MsgBox(const QString& texto, int estilo, const QString& titulo) = 0;

    // Shows an error with the caller's context label and offers abort, retry
    // and ignore; returns Respuesta::Anular, Reintentar or Omitir.
    // A step that cannot be skipped passes `sinOmitir`, a line that says
    // why: the display then offers abort and retry only, and shows the line.
    virtual int MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) = 0;

    // The progress window.
    virtual void ProgresoIniciar(const QString& titulo) = 0;
    virtual void ProgresoAvanzar(const QString& texto) = 0;
    virtual void ProgresoFinalizar() = 0;
    virtual void ProgresoVisible(bool visible) = 0;

    // Ends the program at once: nothing of the program runs afterwards.
    // Scripted operators throw ProgramaTerminado instead, which only the
    // event handlers' boundary catches.
    [[noreturn]] virtual void TerminarPrograma(int codigo) = 0;
};

// Thrown by an operator whose TerminarPrograma cannot end the process (tests).
struct ProgramaTerminado {
    int codigo;
};

// The operator of this run. Until one is installed, a console operator that
// prints to standard error, answers every error with abort and every question
// with No.
Operador& operador();
void InstalarOperador(Operador* nuevo);  // not owned; nullptr restores the console operator
