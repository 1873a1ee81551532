#pragma once

#include <QTranslator>

// Spanish for the few texts of Qt's own that the program's windows show:
// the details button of the message boxes and the name box's context menu.
// Installed in the application while it lives.
class TraduccionQt : public QTranslator {
    Q_OBJECT

public:
    TraduccionQt();
    ~TraduccionQt() override;

    QString translate(const char* contexto, const char* texto, const char* desambiguacion = nullptr,
                      int cantidad = -1) const override;
    bool isEmpty() const override { return false; }
};
