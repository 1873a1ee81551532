#pragma once

class QWidget;

// The window half of the suite's framework: what it does to a program's
// windows. The framework's other objects know nothing of windows, so a
// program without any (the command line) links none of this.
class ClsFormularios {
public:
    virtual ~ClsFormularios() = default;

    // Places a window before it is first shown: centred on its screen.
    virtual void AjustarFormulario(QWidget* ventana, bool recordarPosicion);

    // Marks a decorated window as prepared by the suite (property "Preparado").
    virtual void PrepararFormulario(QWidget* ventana);
};

ClsFormularios& ObjFormularios();
