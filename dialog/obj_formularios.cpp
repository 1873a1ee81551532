/*
 * Hands out the single ClsFormularios held by Unico and gives its default centring and preparation
 * mark.
 */
#include "dialog/obj_formularios.h"

#include "framework/unico.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

ClsFormularios& ObjFormularios() {
    return Unico<ClsFormularios>::Obtener();
}

void ClsFormularios::AjustarFormulario(QWidget* ventana, bool /*recordarPosicion*/) {
    if (ventana == nullptr) return;
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (pantalla == nullptr) return;
    // Falls back to the client size when the frame size is not valid.
    QRect marco(QPoint(0, 0), ventana->frameSize().isValid() ? ventana->frameSize() : ventana->size());
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

void ClsFormularios::PrepararFormulario(QWidget* ventana) {
    if (ventana != nullptr) ventana->setProperty("Preparado", true);
}
