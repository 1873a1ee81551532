#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;

// The small window that shows how a long operation advances. It is shown
// while the operation runs inside one handler: it repaints itself, but lets
// no input of the operator through in the meantime.
//
// Advancing is called once per processed row, so it only keeps the text;
// the window shows it at most every 50 ms.
class VentanaProgreso : public QWidget {
    Q_OBJECT

public:
    // Shows the window, titled `titulo`, centred over `sobre` when given.
    explicit VentanaProgreso(const QString& titulo, QWidget* sobre = nullptr);

    void Avanzar(const QString& texto);
    // The text on display (the last one shown, not the last one received).
    QString TextoMostrado() const;

private:
    void Mostrar();

    QLabel* texto_ = nullptr;
    QString pendiente_;
    QElapsedTimer desdeUltimoRepintado_;
};
