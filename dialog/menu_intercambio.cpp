/*
 * Builds the interface list's context menu, with export and import entries, and runs the file
 * dialog and transfer for the chosen entry. The constructor switches the list to custom context
 * menus and filters its key presses, so a right click and the Menu key or Shift+F10 both reach
 * LstCash_ContextMenu inside EjecutarManejador. The menu is modal while it runs, and menuAbierto
 * points at it meanwhile so Abierto can hand it out. Export is enabled only for a non-blank
 * selected interface, and an empty path from either dialog does nothing.
 */
#include "dialog/menu_intercambio.h"

#include "copy/vista_copia.h"
#include "framework/texto.h"
#include "framework/trampas.h"
#include "transfer/intercambio_ventana.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

namespace {

const QString kFiltro = QStringLiteral("Interfaces (*.jsonl);;Todos los archivos (*)");
// A guarded pointer, so it reads null once the stack menu in LstCash_ContextMenu is destroyed.
QPointer<QMenu> menuAbierto;

// A name that any file system takes: the characters some refuse become "_".
QString NombreDeArchivo(const QString& interface) {
    QString nombre = interface;
    for (QChar& c : nombre)
        if (QStringLiteral("<>:\"/\\|?*").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return nombre + QStringLiteral(".jsonl");
}

}  // namespace

DialogosArchivo& Dialogos() {
    // Built on the first call; a replacement stored through the returned reference is used by
    // every later export and import.
    static DialogosArchivo dialogos{
        [](QWidget* padre, const QString& sugerido) {
            return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar interface"),
                                                QDir::home().filePath(sugerido), kFiltro);
        },
        [](QWidget* padre) {
            return QFileDialog::getOpenFileName(padre, QStringLiteral("Importar interface"), QDir::homePath(), kFiltro);
        },
    };
    return dialogos;
}

MenuIntercambio::MenuIntercambio(QListWidget& lista, VistaCopia& ventana, QWidget& dueno)
    : QObject(&lista), lista_(lista), ventana_(ventana), dueno_(dueno) {
    lista_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&lista_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& donde) { EjecutarManejador([&] { LstCash_ContextMenu(donde); }); });
    lista_.installEventFilter(this);
}

QMenu* MenuIntercambio::Abierto() {
    return menuAbierto.data();
}

bool MenuIntercambio::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses on the list itself are examined; all other events and keys go to the base
    // filter.
    if (objeto == &lista_ && evento->type() == QEvent::KeyPress) {
        const auto& tecla = static_cast<const QKeyEvent&>(*evento);
        const bool shiftF10 = tecla.key() == Qt::Key_F10 && tecla.modifiers() == Qt::ShiftModifier;
        if (tecla.key() == Qt::Key_Menu || shiftF10) {
            // From the keyboard the menu opens at the current item.
            const QListWidgetItem* actual = lista_.currentItem();
            // With no current item the menu opens at the viewport's top-left corner; returning
            // true keeps the list from also handling the key.
            const QPoint donde = actual != nullptr ? lista_.visualItemRect(actual).center() : QPoint(0, 0);
            EjecutarManejador([&] { LstCash_ContextMenu(donde); });
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void MenuIntercambio::LstCash_ContextMenu(const QPoint& dondeEnLista) {
    QMenu menu(&dueno_);
    menu.setObjectName(QStringLiteral("MenuIntercambio"));
    QAction* exportar = menu.addAction(MensajeIntercambio::Exportar);
    QAction* importar = menu.addAction(MensajeIntercambio::Importar);
    exportar->setEnabled(!QuitarEspacios(ventana_.InterfaceSeleccionada()).isEmpty());
    menuAbierto = &menu;
    // exec blocks until the menu closes; a dismissed menu returns null, which matches neither
    // action, so nothing runs.
    const QAction* elegida = menu.exec(lista_.viewport()->mapToGlobal(dondeEnLista));
    menuAbierto = nullptr;
    if (elegida == exportar) Exportar();
    if (elegida == importar) Importar();
}

void MenuIntercambio::Exportar() {
    // The suggested file name is built from the trimmed selection, the same text that enabled the
    // entry.
    const QString ruta = Dialogos().guardar(&dueno_, NombreDeArchivo(QuitarEspacios(ventana_.InterfaceSeleccionada())));
    if (!ruta.isEmpty()) Exportar_Interface(ventana_, ruta);
}

void MenuIntercambio::Importar() {
    const QString ruta = Dialogos().abrir(&dueno_);
    if (!ruta.isEmpty()) Importar_Interface(ventana_, ruta);
}
