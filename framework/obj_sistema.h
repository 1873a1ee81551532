#pragma once

#include <QString>

class QWidget;

// The suite's system object: names shared by its programs.
class ClsSistema {
public:
    virtual ~ClsSistema() = default;

    // The two halves of the settings-file section of this program.
    virtual QString SeccionParte1();
    virtual QString SeccionParte2();

    // Marks a decorated window as prepared by the suite (property "Preparado").
    virtual void PrepararFormulario(QWidget* ventana);
};

ClsSistema& ObjSistema();
