// The operator's whole job through the window: select, type, Alt+A, the
// messages in order, and the window ready for the next copy.

#include "copy/mensajes_copia.h"
#include "dialog/frm_utl_interf.h"
#include "framework/operador.h"
#include "support/espera.h"
#include "support/interfaces_prueba.h"
#include "support/operador_guionado.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Opens a real window per test over the seeded interfaces and finds its list and name box by
// object name.
class DialogoCopia : public PruebaInterfaces {
protected:
    // Declared before the window, so it exists before the window is built.
    OperadorGuionado operador;
    std::unique_ptr<FrmUtlInterf> ventana;
    QListWidget* lista = nullptr;
    QLineEdit* nombre = nullptr;

    void Abrir() {
        ventana = std::make_unique<FrmUtlInterf>();
        // Inicializa runs before showing; the hostile-name test calls it again to reset the window
        // between cases.
        ventana->Inicializa();
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        lista = ventana->findChild<QListWidget*>(QStringLiteral("LstCash"));
        nombre = ventana->findChild<QLineEdit*>(QStringLiteral("txtfields"));
        ASSERT_NE(lista, nullptr);
        ASSERT_NE(nombre, nullptr);
    }

    void Elegir(const QString& interfaz) {
        // MatchExactly, so "VENTAS" never picks "VENTAS2".
        const QList<QListWidgetItem*> items = lista->findItems(interfaz, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << interfaz.toStdString();
        // Sets both the current item and its selection state.
        lista->setCurrentItem(items.front());
        items.front()->setSelected(true);
    }

    QStringList Nombres() const {
        QStringList nombres;
        for (int i = 0; i < lista->count(); ++i) nombres << lista->item(i)->text();
        return nombres;
    }
};

TEST_P(DialogoCopia, SelectTypeAltAThenTheWindowIsReadyForTheNext) {
    // Seeding VENTAS with 2 leads to 8 copied rows, one progress step each, and 9 rows in all
    // under the new name (1 + 4 × 2); seeding 1 gives 5 below.
    Sembrar(QStringLiteral("VENTAS"), 2);
    Sembrar(QStringLiteral("COMPRAS"), 1);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("VENTAS2"));
    // Alt+A goes to the window, where it works as Accept's access key.
    QTest::keyClick(ventana.get(), Qt::Key_A, Qt::AltModifier);
    // Until the copy has ended, with its message or an error.
    EsperarQue(
        [&] {
            // The wait ends on the success box (code 64) or on any error, for at most 10,000 ms,
            // so a failing copy still stops the wait.
            return !operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty() ||
                   !operador.Eventos(QStringLiteral("Error ")).isEmpty();
        },
        10'000);

    // The exact sequence: start, one step per copied row, finish, then the success message.
    EXPECT_EQ(operador.eventos,
              (QStringList{QStringLiteral("Progreso Iniciar ") + MensajeCopia::TituloProgreso,
                           QStringLiteral("Progreso Avanzar Copiando registro 1"),
                           QStringLiteral("Progreso Avanzar Copiando registro 2"),
                           QStringLiteral("Progreso Avanzar Copiando registro 3"),
                           QStringLiteral("Progreso Avanzar Copiando registro 4"),
                           QStringLiteral("Progreso Avanzar Copiando registro 5"),
                           QStringLiteral("Progreso Avanzar Copiando registro 6"),
                           QStringLiteral("Progreso Avanzar Copiando registro 7"),
                           QStringLiteral("Progreso Avanzar Copiando registro 8"),
                           QStringLiteral("Progreso Finalizar"),
                           QStringLiteral("MsgBox 64 Aviso al operador: ") + MensajeCopia::Exito}));
    EXPECT_TRUE(Nombres().contains(QStringLiteral("VENTAS2")));
    // VENTAS, COMPRAS and the new VENTAS2.
    EXPECT_EQ(Nombres().size(), 3);
    // Selection and name box are cleared so the next copy starts from nothing.
    EXPECT_TRUE(lista->selectedItems().isEmpty());
    EXPECT_TRUE(nombre->text().isEmpty());
    EXPECT_EQ(CuantasEnTotal(QStringLiteral("VENTAS2")), 9);
}

TEST_P(DialogoCopia, ExistingNameAnsweredNoKeepsTheWindowAsItWas) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    Sembrar(QStringLiteral("COMPRAS"), 1);
    Abrir();
    Elegir(QStringLiteral("VENTAS"));
    // The padded name is compared after trimming, so it collides with COMPRAS and raises the
    // question box (code 36).
    nombre->setText(QStringLiteral(" COMPRAS "));
    // One scripted answer: No.
    operador.respuestasMsgBox = {Respuesta::No};
    const QStringList antes = TodoElContenido();
    ventana->CmdAceptar_Click();
    EXPECT_EQ(operador.eventos,
              QStringList{QStringLiteral("MsgBox 36 Aviso al operador: ") + MensajeCopia::YaExiste});
    // On No the typed text, the selection and every stored row stay as they were.
    EXPECT_EQ(nombre->text(), QStringLiteral(" COMPRAS "));
    ASSERT_EQ(lista->selectedItems().size(), 1);
    EXPECT_EQ(lista->selectedItems().front()->text(), QStringLiteral("VENTAS"));
    EXPECT_EQ(TodoElContenido(), antes);
}

// Names an operator may type: each is stored exactly, or refused with the
// database's reason and nothing stored.
TEST_P(DialogoCopia, HostileNamesAreStoredExactlyOrRefusedCleanly) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    Sembrar(QStringLiteral("OTRA"), 1);
    Abrir();
    // Whether each engine stores the name; SQLite stores every one of them.
    struct Caso {
        const char* que;
        QString nombre;
        bool cabeEnPostgres;
        bool cabeEnMariaDb;
    };
    const Caso casos[] = {
        {"quotes", QStringLiteral("O'Brien \"el\" `x`"), true, true},
        {"backslashes", QStringLiteral("C:\\x\\'\\"), true, true},
        {"statement injection", QStringLiteral("x'; DELETE FROM V_TA_INTERFACES; --"), true, true},
        {"comment markers", QStringLiteral("/* a */ -- b #c"), true, true},
        {"pattern characters", QStringLiteral("100%_[a]"), true, true},
        {"accents and other scripts", QStringLiteral("Ñandú Ünïcødé 中文 € NÚMERO Ø 付"), true, true},
        {"control characters", QStringLiteral("a\x01" "b\nc\td"), true, true},
        {"NUL inside", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false, true},
        {"10,000 characters", QString(10000, QLatin1Char('N')), false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        operador.eventos.clear();
        const QStringList antes = TodoElContenido();
        // Resets the window so each case starts with an empty box and no selection.
        ventana->Inicializa();
        Elegir(QStringLiteral("VENTAS"));
        nombre->setText(caso.nombre);
        ventana->CmdAceptar_Click();
        // Picks the expectation for the engine in use.
        const bool cabe = EsSqlite() || (EsPostgres() && caso.cabeEnPostgres) || (EsMariaDb() && caso.cabeEnMariaDb);
        if (cabe) {
            ASSERT_FALSE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty()) << operador.eventos.join('\n').toStdString();
            // One seeded unit copied: 5 rows (1 + 4 × 1) under the new name.
            EXPECT_EQ(CuantasEnTotal(caso.nombre), 5);
            // Read back with a bound parameter so the stored text is compared as it is, quotes and
            // control characters included.
            EXPECT_EQ(Escalar(QStringLiteral("SELECT NOMBRE FROM V_TA_INTERFACES WHERE NOMBRE = ?"), {caso.nombre}).toString(),
                      caso.nombre);
            // Removed so the content matches `antes` again and the next case starts the same way.
            BorrarInterface(caso.nombre);
        } else {
            // The server refuses it (PostgreSQL: a NUL in text; both: a name
            // longer than the key column): the operator sees the reason,
            // nothing is stored.
            EXPECT_EQ(operador.Eventos(QStringLiteral("Error Actualizar_Datos")).size(), 1)
                << operador.eventos.join('\n').toStdString();
            EXPECT_TRUE(operador.Eventos(QStringLiteral("MsgBox 64")).isEmpty());
        }
        // Holds in both branches: after a refusal nothing was written, after success the copy was
        // removed.
        EXPECT_EQ(TodoElContenido(), antes);
    }
}

TEST_P(DialogoCopia, TheListHavingTheFocusSelectsNothing) {
    Sembrar(QStringLiteral("VENTAS"), 1);
    Abrir();
    // The window is activated so the list really takes the focus; the short wait lets focus events
    // arrive.
    ventana->activateWindow();
    lista->setFocus();
    QTest::qWait(50);
    EXPECT_TRUE(lista->selectedItems().isEmpty());
    nombre->setText(QStringLiteral("NUEVA"));
    ventana->CmdAceptar_Click();
    // With no item selected, Accept shows the no-selection message (code 16) and nothing else.
    EXPECT_EQ(operador.eventos, QStringList{QStringLiteral("MsgBox 16 Aviso al operador: ") + MensajeCopia::SinSeleccion});
}

INSTANTIAR_EN_MOTORES(DialogoCopia);

}  // namespace
