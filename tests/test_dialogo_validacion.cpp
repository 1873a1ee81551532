// The check of the new name: only a box that is empty or holds spaces only
// is blank; the operator is told once, and nothing else changes.

#include "dialog/frm_utl_interf.h"
#include "support/espera.h"
#include "support/operador_guionado.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// The exact event text the scripted operator records for the blank-name warning. Every test
// compares its recorded events against this string.
const QString kAvisoNombreVacio = QStringLiteral(
    "MsgBox 16 Aviso al operador: Debe Informar el Nuevo código al que copiará la Estructura de cash-flow");

// Joins the recorded events one per line, so a failed expectation prints everything the operator
// was shown.
std::string Eventos(const OperadorGuionado& operadorGuionado) {
    return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

// Each test gets a fresh window with an empty box and list. The helpers find controls by their
// object names. The operator is declared before the window, so it is constructed before it and
// destroyed after it.
class Validacion : public ::testing::Test {
protected:
    QLineEdit& Caja() { return *ventana.findChild<QLineEdit*>(QStringLiteral("txtfields")); }
    QListWidget& Lista() { return *ventana.findChild<QListWidget*>(QStringLiteral("LstCash")); }
    void Aceptar() { QTest::mouseClick(ventana.findChild<QPushButton*>(QStringLiteral("CmdAceptar")), Qt::LeftButton); }

    OperadorGuionado operadorGuionado;
    FrmUtlInterf ventana;
};

// One typed name: caso names the generated test, and enBlanco says whether the window must take
// the text as blank.
struct NombreTecleado {
    const char* caso;
    QString texto;
    bool enBlanco;
};

// Google Test uses this to print the parameter in failure output, so only the case name is
// printed.
void PrintTo(const NombreTecleado& nombre, std::ostream* salida) {
    *salida << nombre.caso;
}

class NombresTecleados : public Validacion, public ::testing::WithParamInterface<NombreTecleado> {};

// Blank text must fail Datos_Validos, raise the error flag and warn exactly once. Any other text
// passes silently. In both cases the text is left as typed.
TEST_P(NombresTecleados, SoloLosEspaciosCuentanComoBlanco) {
    Caja().setText(GetParam().texto);

    EXPECT_EQ(ventana.Datos_Validos(), !GetParam().enBlanco);
    EXPECT_EQ(ventana.HayErrorValidacion(), GetParam().enBlanco);

    const QStringList esperados = GetParam().enBlanco ? QStringList{kAvisoNombreVacio} : QStringList{};
    EXPECT_EQ(operadorGuionado.eventos, esperados) << Eventos(operadorGuionado);
    // The box keeps what was typed; the copy trims the name itself.
    EXPECT_EQ(Caja().text(), GetParam().texto);
    EXPECT_EQ(ventana.NuevoNombre(), GetParam().texto);
}

// Only the empty string and runs of ordinary spaces are blank. A tab, a tab among spaces and a
// no-break space (U+00A0) all count as a name.
INSTANTIATE_TEST_SUITE_P(
    Nombres, NombresTecleados,
    ::testing::Values(NombreTecleado{"Vacio", QString(), true},
                      NombreTecleado{"UnEspacio", QStringLiteral(" "), true},
                      NombreTecleado{"VariosEspacios", QStringLiteral("     "), true},
                      NombreTecleado{"Nombre", QStringLiteral("VENTAS2"), false},
                      NombreTecleado{"EspaciosAlrededor", QStringLiteral("  VENTAS2 "), false},
                      NombreTecleado{"EspacioDentro", QStringLiteral("VENTAS 2"), false},
                      NombreTecleado{"SoloTabulador", QStringLiteral("\t"), false},
                      NombreTecleado{"TabuladorEntreEspacios", QStringLiteral("  \t  "), false},
                      NombreTecleado{"EspacioDuro", QStringLiteral("\u00a0"), false}),
    [](const ::testing::TestParamInfo<NombreTecleado>& info) { return std::string(info.param.caso); });

// The first call on an empty box raises the flag and warns. After typing "X", the second call
// clears the flag, so the flag is reset on every call rather than left set. The single event shows
// that the valid call adds no warning.
TEST_F(Validacion, CampoValidaLimpiaElIndicadorAlEmpezar) {
    ventana.Campo_Valida(Caja());
    EXPECT_TRUE(ventana.HayErrorValidacion());
    Caja().setText(QStringLiteral("X"));
    ventana.Campo_Valida(Caja());
    EXPECT_FALSE(ventana.HayErrorValidacion());
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio}));
}

// With COMPRAS selected in row 1 and only spaces typed, each click warns again. Afterwards the
// list still has three items and the same single selection, and the box text is unchanged.
TEST_F(Validacion, AceptarConLaCajaEnBlancoAvisaCadaVezYNoCambiaNada) {
    Lista().addItems({QStringLiteral("VENTAS"), QStringLiteral("COMPRAS"), QStringLiteral("STOCK")});
    Lista().setCurrentRow(1);
    Caja().setText(QStringLiteral("   "));

    Aceptar();
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio}));
    Aceptar();
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio, kAvisoNombreVacio}));

    EXPECT_EQ(Lista().count(), 3);
    ASSERT_EQ(Lista().selectedItems().size(), 1);
    EXPECT_EQ(Lista().selectedItems().front()->text(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(ventana.InterfaceSeleccionada(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(Caja().text(), QStringLiteral("   "));
}

// The first check warns once on the empty box. keyClicks then types through real key events, and
// the next check passes without adding a second warning.
TEST_F(Validacion, TrasElAvisoEscribirUnNombreDejaPasar) {
    EXPECT_FALSE(ventana.Datos_Validos());
    QTest::keyClicks(&Caja(), QStringLiteral("VENTAS2"));
    EXPECT_TRUE(ventana.Datos_Validos());
    EXPECT_FALSE(ventana.HayErrorValidacion());
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio}));
}

// The window must be active for focus to be real, and EsperarQue waits until the box actually
// holds it. The warning must leave focus on the box.
TEST_F(Validacion, ElAvisoNoMueveElFoco) {
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    Caja().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(EsperarQue([&] { return QApplication::focusWidget() == &Caja(); }));

    ventana.Campo_Valida(Caja());
    EXPECT_EQ(operadorGuionado.eventos, QStringList({kAvisoNombreVacio}));
    EXPECT_EQ(QApplication::focusWidget(), &Caja());
}

// The key handler checks only for key code 0, which no key press gives.
struct TeclaEnLaCaja {
    // codigo is the key code passed to the handler, mayusculas is the shift state, and valida says
    // whether the call must run the check on the empty box.
    const char* caso;
    int codigo;
    int mayusculas;
    bool valida;
};

void PrintTo(const TeclaEnLaCaja& tecla, std::ostream* salida) {
    *salida << tecla.caso;
}

class TeclaAbajo : public Validacion, public ::testing::WithParamInterface<TeclaEnLaCaja> {};

// The box is empty here, so a call that validates adds one warning and sets the flag, and any
// other call leaves both untouched.
TEST_P(TeclaAbajo, SoloElCodigoCeroValidaLaCaja) {
    ventana.txtfields_KeyDown(0, GetParam().codigo, GetParam().mayusculas);
    const QStringList esperados = GetParam().valida ? QStringList{kAvisoNombreVacio} : QStringList{};
    EXPECT_EQ(operadorGuionado.eventos, esperados) << Eventos(operadorGuionado);
    EXPECT_EQ(ventana.HayErrorValidacion(), GetParam().valida);
}

// The shift value 1 shows that the shift state does not change the outcome for code 0.
INSTANTIATE_TEST_SUITE_P(Codigos, TeclaAbajo,
                         ::testing::Values(TeclaEnLaCaja{"CodigoCero", 0, 0, true},
                                           TeclaEnLaCaja{"CodigoCeroConShift", 0, 1, true},
                                           TeclaEnLaCaja{"Intro", 13, 0, false},
                                           TeclaEnLaCaja{"Tab", 9, 0, false},
                                           TeclaEnLaCaja{"LetraA", 65, 0, false}),
                         [](const ::testing::TestParamInfo<TeclaEnLaCaja>& info) {
                             return std::string(info.param.caso);
                         });

}  // namespace
