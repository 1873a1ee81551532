#include "dialog/ventana_progreso.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

namespace {

// Often enough for the eye, rarely enough to cost nothing per row.
constexpr qint64 kMilisegundosEntreRepintados = 50;

constexpr Qt::WindowFlags kMarco = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void Repintar() {
    // Paint events only: a click on the window behind must not start
    // another operation in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

VentanaProgreso::VentanaProgreso(const QString& titulo, QWidget* sobre) : QWidget(nullptr, kMarco) {
    setObjectName(QStringLiteral("VentanaProgreso"));
    setWindowTitle(titulo);
    setFixedSize(360, 72);

    texto_ = new QLabel(this);
    texto_->setObjectName(QStringLiteral("lblProgreso"));
    texto_->setGeometry(12, 12, 336, 48);
    texto_->setAlignment(Qt::AlignCenter);

    if (sobre != nullptr) {
        QRect lugar(QPoint(0, 0), size());
        lugar.moveCenter(sobre->frameGeometry().center());
        move(lugar.topLeft());
    }
    show();
    Repintar();
}

void VentanaProgreso::Avanzar(const QString& texto) {
    pendiente_ = texto;
    // The first text shows at once; later ones wait for their turn.
    if (desdeUltimoRepintado_.isValid() && desdeUltimoRepintado_.elapsed() < kMilisegundosEntreRepintados) return;
    Mostrar();
}

QString VentanaProgreso::TextoMostrado() const {
    return texto_->text();
}

void VentanaProgreso::Mostrar() {
    texto_->setText(pendiente_);
    desdeUltimoRepintado_.start();
    Repintar();
}
