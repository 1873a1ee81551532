// Export and import through the window's list context menu, offscreen: the
// right button, the Menu key and Shift+F10 open it, the file dialogs answer
// what the test says, and the operator sees what Accept shows.

#include "copy/mensajes_copia.h"
#include "dialog/frm_utl_interf.h"
#include "dialog/menu_intercambio.h"
#include "framework/operador.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"
#include "transfer/intercambio_ventana.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The three ways an operator opens the list's context menu.
enum class Apertura { BotonDerecho, TeclaMenu, ShiftF10 };

class DialogoIntercambio : public PruebaInterfaces {
protected:
    OperadorGuionado operador;
    std::unique_ptr<FrmUtlInterf> ventana;
    QListWidget* lista = nullptr;
    QLineEdit* nombre = nullptr;
    // The real file dialogs, saved in SetUp and put back in TearDown.
    DialogosArchivo dialogosReales;
    QString archivo;
    // File names the save dialog was offered.
    QStringList sugeridos;   // the file names the save dialog was offered
    QStringList entradas;    // the menu's entries and whether each was enabled, at the last opening

    void SetUp() override {
        PruebaInterfaces::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // One fixed file in the temporary folder, returned by both the save and the open dialog.
        archivo = QDir(carpetaTemporal).filePath(QStringLiteral("elegido.jsonl"));
        dialogosReales = Dialogos();
        // Records each suggested name and answers with the fixed file without showing anything.
        Dialogos().guardar = [this](QWidget*, const QString& sugerido) {
            sugeridos << sugerido;
            return archivo;
        };
        Dialogos().abrir = [this](QWidget*) { return archivo; };
    }

    void TearDown() override {
        // The real dialogs come back before the window goes, then the base teardown runs.
        Dialogos() = dialogosReales;
        ventana.reset();
        PruebaInterfaces::TearDown();
    }

    void Abrir() {
        ventana = std::make_unique<FrmUtlInterf>();
        ventana->Inicializa();
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        lista = ventana->findChild<QListWidget*>(QStringLiteral("LstCash"));
        nombre = ventana->findChild<QLineEdit*>(QStringLiteral("txtfields"));
        ASSERT_NE(lista, nullptr);
        ASSERT_NE(nombre, nullptr);
    }

    void Elegir(const QString& interfaz) {
        const QList<QListWidgetItem*> items = lista->findItems(interfaz, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << interfaz.toStdString();
        lista->setCurrentItem(items.front());
        items.front()->setSelected(true);
    }

    // Opens the list's context menu as the operator would and chooses `entrada`.
    void Menu(Apertura apertura, const QString& entrada) {
        bool elegida = false;
        // The opening call below does not return until the menu closes, so the choice is made from
        // a zero-delay timer that fires inside the menu's own event loop.
        QTimer::singleShot(0, [&] {
            QMenu* menu = MenuIntercambio::Abierto();
            // With no open menu nothing is chosen, so `elegida` stays false and the check below
            // fails.
            if (menu == nullptr) return;
            entradas.clear();
            for (QAction* accion : menu->actions()) {
                // Disabled entries are marked " (inactiva)" so a test can compare what was
                // offered.
                entradas << accion->text() + (accion->isEnabled() ? QString() : QStringLiteral(" (inactiva)"));
                // Only an enabled entry with exactly that text is chosen; the loop goes on so
                // every entry is recorded.
                if (accion->text() == entrada && accion->isEnabled()) {
                    menu->setActiveAction(accion);
                    elegida = true;
                }
            }
            // Return activates the chosen entry; Escape closes the menu choosing nothing.
            if (elegida)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        // The key-opened menus act on the focused widget, so the list needs the focus first.
        lista->setFocus();
        switch (apertura) {
        case Apertura::BotonDerecho: {
            const QListWidgetItem* actual = lista->currentItem();
            // Clicks at the centre of the current item, or at (5, 5) in the viewport when there is
            // none.
            const QPoint donde = actual != nullptr ? lista->visualItemRect(actual).center() : QPoint(5, 5);
            // Built with the Mouse reason and sent to the viewport, where a right click on the
            // list arrives.
            QContextMenuEvent evento(QContextMenuEvent::Mouse, donde, lista->viewport()->mapToGlobal(donde));
            QApplication::sendEvent(lista->viewport(), &evento);
            break;
        }
        case Apertura::TeclaMenu:
            QTest::keyClick(lista, Qt::Key_Menu);
            break;
        case Apertura::ShiftF10:
            QTest::keyClick(lista, Qt::Key_F10, Qt::ShiftModifier);
            break;
        }
        EXPECT_FALSE(entradas.isEmpty()) << "the menu did not open";
        EXPECT_TRUE(elegida) << entrada.toStdString() << " not offered: " << entradas.join(", ").toStdString();
    }

    QStringList Nombres() const {
        QStringList nombres;
        for (int i = 0; i < lista->count(); ++i) nombres << lista->item(i)->text();
        return nombres;
    }
};

TEST_P(DialogoIntercambio, ExportWithTheRightButtonThenImportUnderTheTypedNameWithTheMenuKey) {
    Sembrar(QStringLiteral("VENTAS"), 2);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Exportar);

    // The suggested file name is the interface's name with ".jsonl".
    EXPECT_EQ(sugeridos, QStringList{QStringLiteral("VENTAS.jsonl")});
    ASSERT_TRUE(QFileInfo::exists(archivo));
    EXPECT_EQ(operador.eventos,
              QStringList{QStringLiteral("MsgBox 64 Aviso al operador: ") +
                          MensajeIntercambio::Exportada.arg(QStringLiteral("VENTAS"), QDir::toNativeSeparators(archivo))});
    operador.eventos.clear();
    // Progress steps are no longer recorded, so only the start and finish of the import show.
    operador.registrarAvances = false;

    // The typed name is trimmed: the import ends up under "Ventas Importadas".
    nombre->setText(QStringLiteral("  Ventas Importadas "));
    Menu(Apertura::TeclaMenu, MensajeIntercambio::Importar);

    EXPECT_EQ(operador.eventos, (QStringList{QStringLiteral("Progreso Iniciar ") + MensajeCopia::TituloProgreso,
                                             QStringLiteral("Progreso Finalizar"),
                                             QStringLiteral("MsgBox 64 Aviso al operador: ") + MensajeCopia::Exito}));
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("Ventas Importadas"));
    EXPECT_TRUE(Nombres().contains(QStringLiteral("Ventas Importadas")));
    EXPECT_TRUE(nombre->text().isEmpty());
    EXPECT_TRUE(lista->selectedItems().isEmpty());
}

TEST_P(DialogoIntercambio, ImportWithABlankBoxTakesTheFilesNameAndAsksBeforeReplacing) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    Menu(Apertura::ShiftF10, MensajeIntercambio::Exportar);
    // After the export, VENTAS is replaced by a one-unit version so the import meets an existing
    // name.
    BorrarInterface(QStringLiteral("VENTAS"));
    Sembrar(QStringLiteral("VENTAS"), 1);
    const QStringList antes = TodoElContenido();
    operador.eventos.clear();

    // Answering No to the replace question leaves every table as it was.
    operador.respuestasMsgBox = {Respuesta::No};
    Menu(Apertura::ShiftF10, MensajeIntercambio::Importar);
    EXPECT_EQ(operador.eventos, QStringList{QStringLiteral("MsgBox 36 Aviso al operador: ") + MensajeCopia::YaExiste});
    EXPECT_EQ(TodoElContenido(), antes);

    operador.eventos.clear();
    operador.registrarAvances = false;
    // Answering Yes replaces the existing VENTAS with the file's content.
    operador.respuestasMsgBox = {Respuesta::Si};
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Importar);
    EXPECT_EQ(operador.Eventos(QStringLiteral("MsgBox")),
              (QStringList{QStringLiteral("MsgBox 36 Aviso al operador: ") + MensajeCopia::YaExiste,
                           QStringLiteral("MsgBox 64 Aviso al operador: ") + MensajeCopia::Exito}));
    // The file's three units replace the one-unit VENTAS: 1 + 4 × 3 = 13 rows.
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS")), 1 + 4 * 3);
}

TEST_P(DialogoIntercambio, ADamagedFileIsToldWithItsReasonAndStoresNothing) {
    Sembrar(QStringLiteral("VENTAS"), 5);
    Sembrar(QStringLiteral("DESTINO"), 1);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    Menu(Apertura::TeclaMenu, MensajeIntercambio::Exportar);
    QFile corte(archivo);
    ASSERT_TRUE(corte.open(QIODevice::ReadWrite));
    const QByteArray datos = corte.readAll();
    // Searching back from two bytes before the end skips the final newline and finds the one
    // before the last line; keeping up to it drops that line. For "a\nb\nz\n" (6 bytes) the search
    // starts at 4, finds 3, and leaves "a\nb\n".
    corte.resize(datos.lastIndexOf('\n', datos.size() - 2) + 1);  // the end marker goes
    corte.close();
    const QStringList antes = TodoElContenido();
    operador.eventos.clear();
    operador.registrarAvances = false;
    // DESTINO exists, so the replace question is answered Yes and the import goes on to read the
    // cut file.
    operador.respuestasMsgBox = {Respuesta::Si};

    nombre->setText(QStringLiteral("DESTINO"));
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Importar);

    const QStringList avisos = operador.Eventos(QStringLiteral("MsgBox 16"));
    ASSERT_EQ(avisos.size(), 1) << operador.eventos.join('\n').toStdString();
    // The message names the reason: the file lacks its end mark.
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("sin la marca de fin"))) << avisos[0].toStdString();
    // The error is the last thing shown, after progress was finished.
    EXPECT_EQ(operador.eventos.back(), avisos[0]);
    EXPECT_TRUE(operador.eventos.contains(QStringLiteral("Progreso Finalizar")));
    EXPECT_EQ(TodoElContenido(), antes);
    EXPECT_EQ(nombre->text(), QStringLiteral("DESTINO"));  // the window keeps its input
}

TEST_P(DialogoIntercambio, ExportNeedsASelectionAndACancelledFileDialogDoesNothing) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    Abrir();
    const QStringList antes = TodoElContenido();
    // With no selection Import is still offered and Export is not.
    Menu(Apertura::TeclaMenu, MensajeIntercambio::Importar);  // offered without a selection
    EXPECT_EQ(entradas, (QStringList{MensajeIntercambio::Exportar + QStringLiteral(" (inactiva)"), MensajeIntercambio::Importar}));
    // The file did not exist: told as a file that cannot be read, with retry.
    EXPECT_EQ(operador.Eventos(QStringLiteral("Error Importar_Interface")).size(), 1) << operador.eventos.join('\n').toStdString();

    operador.eventos.clear();
    // An empty string is a cancelled dialog: nothing is exported or read.
    Dialogos().guardar = [](QWidget*, const QString&) { return QString(); };
    Dialogos().abrir = [](QWidget*) { return QString(); };
    Elegir(QStringLiteral("VENTAS"));
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Exportar);
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Importar);
    // A cancelled dialog shows nothing at all, neither error nor message.
    EXPECT_TRUE(operador.eventos.isEmpty()) << operador.eventos.join('\n').toStdString();
    // The file was never written, neither by the failed import nor by the cancelled export.
    EXPECT_FALSE(QFileInfo::exists(archivo));
    EXPECT_EQ(TodoElContenido(), antes);
}

TEST_P(DialogoIntercambio, AFailedRowIsRetriedAsInTheCopy) {
    Sembrar(QStringLiteral("VENTAS"), 3);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Exportar);
    // The detail row with CAMPO_1 is made to fail; when the error shows, AceptarDetalle lets rows
    // through again so the scripted Retry succeeds.
    RechazarDetalle(QStringLiteral("CAMPO_1"));
    operador.eventos.clear();
    operador.registrarAvances = false;
    operador.respuestasError = {Respuesta::Reintentar};
    operador.alMostrarError = [this] { AceptarDetalle(); };

    nombre->setText(QStringLiteral("NUEVA"));
    Menu(Apertura::BotonDerecho, MensajeIntercambio::Importar);

    const QStringList errores = operador.Eventos(QStringLiteral("Error"));
    ASSERT_EQ(errores.size(), 1) << operador.eventos.join('\n').toStdString();
    // The error uses the copy's context, as a failed row in a copy would.
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("Error ") + MensajeCopia::Contexto)) << errores[0].toStdString();
    // The error names the file's line where the row came from.
    EXPECT_TRUE(errores[0].contains(QStringLiteral("línea"))) << errores[0].toStdString();
    EsperarCopiaIgual(QStringLiteral("VENTAS"), QStringLiteral("NUEVA"));
}

INSTANTIAR_EN_MOTORES(DialogoIntercambio);

}  // namespace
