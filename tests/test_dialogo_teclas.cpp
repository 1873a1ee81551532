// Keys and the ways out of the window: Enter and Esc do nothing, the access
// keys press their buttons, and every way of closing ends the program.

#include "dialog/codigo_tecla.h"
#include "dialog/frm_utl_interf.h"
#include "support/espera.h"
#include "support/operador_guionado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The blank-name message, code 16, as the scripted operator records it.
const QString kAvisoNombreVacio = QStringLiteral(
    "MsgBox 16 Aviso al operador: Debe Informar el Nuevo código al que copiará la Estructura de cash-flow");

std::string Eventos(const OperadorGuionado& operadorGuionado) {
    return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

// The window shown and active, held in the global reference, with a
// scripted operator that records whatever the window says.
class VentanaActiva : public ::testing::Test {
protected:
    // The global reference is set before showing; waiting for the window to be active makes key
    // presses reach its focused control.
    void SetUp() override {
        Global::FrmUtlInterf = &ventana;
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    void TearDown() override { Global::FrmUtlInterf = nullptr; }

    // Finds a control by object name; returns null if the window has none with that name.
    QWidget* Control(const char* nombre) { return ventana.findChild<QWidget*>(QLatin1String(nombre)); }

    void Enfocar(const char* nombre) {
        QWidget* control = Control(nombre);
        ASSERT_NE(control, nullptr) << nombre;
        control->setFocus(Qt::OtherFocusReason);
        // Setting focus takes effect through events, so the test waits until the application
        // reports the control as focused.
        ASSERT_TRUE(EsperarQue([&] { return QApplication::focusWidget() == control; })) << nombre;
    }

    OperadorGuionado operadorGuionado;
    FrmUtlInterf ventana;
};

struct TeclaInerte {
    const char* caso;
    const char* control;
    Qt::Key tecla;
};

void PrintTo(const TeclaInerte& tecla, std::ostream* salida) {
    *salida << tecla.caso;
}

class TeclasSinEfecto : public VentanaActiva, public ::testing::WithParamInterface<TeclaInerte> {};

// With the name box empty, an Accept would show the blank-name message, and
// a close would end the program: neither may happen.
TEST_P(TeclasSinEfecto, NiAceptaNiCierra) {
    auto* lista = ventana.findChild<QListWidget*>(QStringLiteral("LstCash"));
    // Items are added so Enter on the list has something it could act on.
    lista->addItems({QStringLiteral("VENTAS"), QStringLiteral("COMPRAS")});
    Enfocar(GetParam().control);

    QTest::keyClick(Control(GetParam().control), GetParam().tecla);
    // Lets any posted reaction to the key run before checking.
    QApplication::processEvents();

    EXPECT_TRUE(operadorGuionado.eventos.isEmpty()) << Eventos(operadorGuionado);
    EXPECT_TRUE(ventana.isVisible());
    // The window is still the one held globally, so it was not unloaded.
    EXPECT_EQ(Global::FrmUtlInterf, &ventana);
}

// Both Enter keys in the box and the list, and Esc in the box, the list and on the Accept button.
INSTANTIATE_TEST_SUITE_P(Teclas, TeclasSinEfecto,
                         ::testing::Values(TeclaInerte{"IntroEnLaCaja", "txtfields", Qt::Key_Return},
                                           TeclaInerte{"IntroNumericoEnLaCaja", "txtfields", Qt::Key_Enter},
                                           TeclaInerte{"IntroEnLaLista", "LstCash", Qt::Key_Return},
                                           TeclaInerte{"IntroNumericoEnLaLista", "LstCash", Qt::Key_Enter},
                                           TeclaInerte{"EscEnLaCaja", "txtfields", Qt::Key_Escape},
                                           TeclaInerte{"EscEnLaLista", "LstCash", Qt::Key_Escape},
                                           TeclaInerte{"EscEnAceptar", "CmdAceptar", Qt::Key_Escape}),
                         [](const ::testing::TestParamInfo<TeclaInerte>& info) { return std::string(info.param.caso); });

class AltA : public VentanaActiva, public ::testing::WithParamInterface<const char*> {};

TEST_P(AltA, RecorreElCaminoDeAceptarComoUnClic) {
    Enfocar(GetParam());
    // Sent to whichever control holds the focus, including the Cancel button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // Waits for exactly one event, the blank-name message.
    ASSERT_TRUE(EsperarQue([&] { return operadorGuionado.eventos.size() == 1; })) << Eventos(operadorGuionado);
    EXPECT_EQ(operadorGuionado.eventos.front(), kAvisoNombreVacio);
    EXPECT_TRUE(ventana.isVisible());

    // The same as a click on the button.
    QTest::mouseClick(Control("CmdAceptar"), Qt::LeftButton);
    // The click gives the same message again, so both paths end alike.
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio, kAvisoNombreVacio}));
}

INSTANTIATE_TEST_SUITE_P(DesdeCadaControl, AltA, ::testing::Values("LstCash", "txtfields", "CmdCancelar"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct FormaDeCerrar {
    const char* caso;
    // A callable, so each case can close the window its own way.
    std::function<void(FrmUtlInterf&)> cerrar;
};

void PrintTo(const FormaDeCerrar& forma, std::ostream* salida) {
    *salida << forma.caso;
}

class Cierre : public VentanaActiva, public ::testing::WithParamInterface<FormaDeCerrar> {};

TEST_P(Cierre, TerminaElProgramaSinPreguntar) {
    GetParam().cerrar(ventana);
    // Waits until the scripted operator reports the program ended.
    ASSERT_TRUE(EsperarQue([&] { return operadorGuionado.terminado; })) << Eventos(operadorGuionado);
    // A single ending with code 0, and no question before it.
    EXPECT_EQ(operadorGuionado.eventos, QStringList({QStringLiteral("Terminar 0")})) << Eventos(operadorGuionado);
    EXPECT_EQ(operadorGuionado.codigoTerminacion, 0);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(Global::FrmUtlInterf, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Formas, Cierre,
    ::testing::Values(FormaDeCerrar{"AltC",
                                    [](FrmUtlInterf&) {
                                        // Alt+C is Cancel's access key.
                                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
                                    }},
                      FormaDeCerrar{"ClicEnCancelar",
                                    [](FrmUtlInterf& ventana) {
                                        QTest::mouseClick(ventana.findChild<QWidget*>(QStringLiteral("CmdCancelar")),
                                                          Qt::LeftButton);
                                    }},
                      FormaDeCerrar{"CuadroDeCierre", [](FrmUtlInterf& ventana) { ventana.close(); }}),
    [](const ::testing::TestParamInfo<FormaDeCerrar>& info) { return std::string(info.param.caso); });

// Typing in the name box never runs the check: no key press has code 0.
TEST_F(VentanaActiva, EscribirEnLaCajaNoValida) {
    Enfocar("txtfields");
    auto* caja = static_cast<QLineEdit*>(Control("txtfields"));
    // After "VENTAS 2", Backspace removes the "2", Delete at the end removes nothing, Home, End
    // and Right only move the cursor and F1 types nothing, leaving "VENTAS ".
    QTest::keyClicks(caja, QStringLiteral("VENTAS 2"));
    for (Qt::Key tecla : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_Right, Qt::Key_F1})
        QTest::keyClick(caja, tecla);
    EXPECT_TRUE(operadorGuionado.eventos.isEmpty()) << Eventos(operadorGuionado);
    EXPECT_EQ(caja->text(), QStringLiteral("VENTAS "));
}

struct TeclaConCodigo {
    const char* caso;
    int tecla;
    int codigo;
};

void PrintTo(const TeclaConCodigo& tecla, std::ostream* salida) {
    *salida << tecla.caso;
}

class CodigosDeTecla : public ::testing::TestWithParam<TeclaConCodigo> {};

TEST_P(CodigosDeTecla, SonLosDeLasTeclasVirtualesYNuncaCero) {
    // Built from a bare key number with no modifiers, so CodigoTecla sees only the key.
    const QKeyEvent evento(QEvent::KeyPress, GetParam().tecla, Qt::NoModifier);
    EXPECT_EQ(CodigoTecla(evento), GetParam().codigo);
    EXPECT_NE(CodigoTecla(evento), 0);
}

// Letters and digits keep their character codes, both Enter keys give 13, and a key with no number
// of its own, or key 0, gives 255, never 0.
INSTANTIATE_TEST_SUITE_P(Teclas, CodigosDeTecla,
                         ::testing::Values(TeclaConCodigo{"LetraA", Qt::Key_A, 65},
                                           TeclaConCodigo{"LetraZ", Qt::Key_Z, 90},
                                           TeclaConCodigo{"Cero", Qt::Key_0, 48},
                                           TeclaConCodigo{"Intro", Qt::Key_Return, 13},
                                           TeclaConCodigo{"IntroNumerico", Qt::Key_Enter, 13},
                                           TeclaConCodigo{"Esc", Qt::Key_Escape, 27},
                                           TeclaConCodigo{"Tab", Qt::Key_Tab, 9},
                                           TeclaConCodigo{"Espacio", Qt::Key_Space, 32},
                                           TeclaConCodigo{"Suprimir", Qt::Key_Delete, 46},
                                           TeclaConCodigo{"F1", Qt::Key_F1, 112},
                                           TeclaConCodigo{"SinNumeroPropio", Qt::Key_unknown, 255},
                                           TeclaConCodigo{"TeclaCero", 0, 255}),
                         [](const ::testing::TestParamInfo<TeclaConCodigo>& info) {
                             return std::string(info.param.caso);
                         });

TEST(EstadoDeMayusculas, SumaShiftCtrlYAlt) {
    EXPECT_EQ(EstadoMayusculas(Qt::NoModifier), 0);
    EXPECT_EQ(EstadoMayusculas(Qt::ShiftModifier), 1);
    EXPECT_EQ(EstadoMayusculas(Qt::ControlModifier), 2);
    EXPECT_EQ(EstadoMayusculas(Qt::AltModifier), 4);
    // Shift 1, Ctrl 2 and Alt 4 add up: 1 + 2 + 4 = 7.
    EXPECT_EQ(EstadoMayusculas(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

}  // namespace
