#pragma once

#include "copy/vista_copia.h"

#include <QWidget>
#include <vector>

class QCloseEvent;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The program's one window: the operator picks an interface in the list,
// types the name its copy is to bear and presses Accept. Loading the window
// starts the program; unloading it ends the program.
//
// Controls carry the names the window stores (objectName), and the handlers
// are named after the control and the event. Every handler runs inside
// EjecutarManejador, so no error leaves it towards the event loop.
class FrmUtlInterf : public QWidget, public VistaCopia {
    Q_OBJECT

public:
    explicit FrmUtlInterf(QWidget* padre = nullptr);
    ~FrmUtlInterf() override;

    // Load: the start-up sequence, the framework's window set-up, the
    // decoration and the list, in that order. Traps nothing of its own.
    void Form_Load();
    // Unload: hides the window, lets go of the global reference and ends the
    // program, each step under the operator's retry/ignore/abort ("Unload").
    // Never sets `Cancel`.
    void Form_Unload(int& Cancel);
    // Accept: checks the name boxes and, when they pass, copies.
    void CmdAceptar_Click();
    // Cancel: unloads the window.
    void CmdCancelar_Click();
    // Key down in a name box: runs the check only for key code 0, which no
    // key press delivers; the key is never consumed.
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);

    // Empties the name box, clears the validation flag and fills the list
    // with the names of every interface, in the order the database returns.
    void Inicializa() override;
    // Tells the operator when `caja` is blank (spaces only count as blank);
    // the outcome is left in the validation flag.
    void Campo_Valida(QLineEdit& caja);
    // True when every name box holds a non-blank text; stops at the first
    // blank one, so the operator sees one message at most.
    bool Datos_Validos();
    // Copies the selected interface under the typed name.
    void Actualizar_Datos();

    QString NuevoNombre() const override;
    QString InterfaceSeleccionada() const override;

    // True when the last check found its box blank.
    bool HayErrorValidacion() const { return Error_Validacion; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearControles();
    void FijarOrdenTabulacion();
    void ConectarManejadores();

    std::vector<QLineEdit*> txtfields;  // the name-box array; element 0 is the new name
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QListWidget* LstCash = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblLeyenda = nullptr;
    QLabel* Label1 = nullptr;

    bool Error_Validacion = false;
};

// The program's reference to its one window: set when the window is
// created, cleared when it is unloaded.
namespace Global {
extern ::FrmUtlInterf* FrmUtlInterf;
}  // namespace Global
