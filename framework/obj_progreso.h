#pragma once

#include <QString>

// The suite's progress window, shown through the operator.
class ClsProgreso {
public:
    virtual ~ClsProgreso() = default;
    virtual void Iniciar(const QString& titulo, int maximo);
    virtual void Avanzar(int valor, const QString& texto);
    virtual void Finalizar();
    virtual void Visible(bool visible);
};

ClsProgreso& ObjProgreso();
