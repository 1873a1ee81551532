#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QListWidget;
class QMenu;
class QPoint;
class QWidget;
class VistaCopia;

// The file dialogs that export and import ask: Qt's own, unless a test has
// put its answers in their place. An empty answer means the operator
// cancelled.
struct DialogosArchivo {
    // Where to save, `sugerido` (the interface's name) offered as the file name.
    std::function<QString(QWidget* padre, const QString& sugerido)> guardar;
    // Which file to open.
    std::function<QString(QWidget* padre)> abrir;
};
DialogosArchivo& Dialogos();

// The interface list's context menu ("Exportar…", "Importar…"), opened by
// the right button, the Menu key or Shift+F10 on the list. The window's
// layout does not change; the chosen entry runs as an event handler of the
// window, after the menu has closed.
class MenuIntercambio : public QObject {
    Q_OBJECT

public:
    MenuIntercambio(QListWidget& lista, VistaCopia& ventana, QWidget& dueno);

    // The menu while it is open (tests choose from it); null otherwise.
    static QMenu* Abierto();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void LstCash_ContextMenu(const QPoint& dondeEnLista);
    void Exportar();
    void Importar();

    QListWidget& lista_;
    VistaCopia& ventana_;
    QWidget& dueno_;
};
