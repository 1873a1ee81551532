#pragma once

#include <QString>

// The suite's start-up object: it is told the application folder once.
class ClsArranque {
public:
    virtual ~ClsArranque() = default;
    virtual void Arrancar(const QString& carpetaAplicacion) { carpeta_ = carpetaAplicacion; }
    QString CarpetaAplicacion() const { return carpeta_; }

private:
    QString carpeta_;
};

ClsArranque& ObjArranque();
