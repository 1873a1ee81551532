#pragma once

#include <QString>

// The suite's system object: names shared by its programs.
class ClsSistema {
public:
    virtual ~ClsSistema() = default;

    // The two halves of the settings-file section of this program.
    virtual QString SeccionParte1();
    virtual QString SeccionParte2();
};

ClsSistema& ObjSistema();
