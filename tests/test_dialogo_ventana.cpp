// The window as stored: caption, size, frame, every control's place, font,
// texts, focus order and picture.

#include "dialog/frm_utl_interf.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include "support/espera.h"
#include <gtest/gtest.h>

#include <ostream>

namespace {

// One control's object name and its expected geometry in window coordinates.
struct LugarControl {
    const char* nombre;
    QRect lugar;  // pixels, 15 twips each
};

void PrintTo(const LugarControl& control, std::ostream* salida) {
    *salida << control.nombre;
}

// These seven rectangles are the expected layout. Both the per-control test and the overlap test
// read this table, so a control missing from it is checked by neither.
const LugarControl kLugares[] = {
    {"txtfields", QRect(336, 136, 281, 19)},
    {"CmdCancelar", QRect(472, 184, 97, 17)},
    {"CmdAceptar", QRect(360, 184, 97, 17)},
    {"LstCash", QRect(0, 8, 329, 200)},
    {"Image1", QRect(464, 16, 32, 32)},
    {"lblLeyenda", QRect(336, 56, 257, 57)},
    {"Label1", QRect(336, 120, 80, 13)},
};

// findChild searches recursively by object name and returns null when no child has that name, so
// callers assert before dereferencing.
QWidget* Control(const QWidget& ventana, const char* nombre) {
    return ventana.findChild<QWidget*>(QLatin1String(nombre));
}

// Each parameter gets its own freshly built window.
class VentanaControles : public ::testing::TestWithParam<LugarControl> {
protected:
    FrmUtlInterf ventana;
};

// Checking the direct parent makes sure the geometry is relative to the window itself and not to
// some container inside it.
TEST_P(VentanaControles, EstaEnSuLugarConSuTamano) {
    const QWidget* control = Control(ventana, GetParam().nombre);
    ASSERT_NE(control, nullptr) << "no control named " << GetParam().nombre;
    EXPECT_EQ(control->geometry(), GetParam().lugar);
    EXPECT_EQ(control->parentWidget(), &ventana);
}

INSTANTIATE_TEST_SUITE_P(Controles, VentanaControles, ::testing::ValuesIn(kLugares),
                         [](const ::testing::TestParamInfo<LugarControl>& info) {
                             return std::string(info.param.nombre);
                         });

// Minimum and maximum both equal the size, so the operator cannot resize the window.
TEST(Ventana, TituloYAreaClienteFija) {
    FrmUtlInterf ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Copia de Esturctura entre Interfaces"));
    EXPECT_EQ(ventana.objectName(), QStringLiteral("FrmUtlInterf"));
    EXPECT_EQ(ventana.size(), QSize(618, 214));
    EXPECT_EQ(ventana.minimumSize(), QSize(618, 214));
    EXPECT_EQ(ventana.maximumSize(), QSize(618, 214));
}

// With CustomizeWindowHint set, only the listed hints appear. The title, system menu and close
// button stay, while minimize and maximize are absent.
TEST(Ventana, SinBotonesDeMinimizarNiMaximizar) {
    FrmUtlInterf ventana;
    const Qt::WindowFlags marco = ventana.windowFlags();
    EXPECT_TRUE(ventana.isWindow());
    EXPECT_TRUE(marco.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(marco.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(marco.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(marco.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(marco.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(marco.testFlag(Qt::WindowMaximizeButtonHint));
}

// The pointer comparison skips a control against itself. QRect edges are inclusive, so adjacent
// controls do not touch. For example, CmdAceptar covers x 360..456 and CmdCancelar starts at 472,
// leaving a 15-pixel gap.
TEST(Ventana, NingunControlSeSuperponeYTodosCabenEnLaVentana) {
    FrmUtlInterf ventana;
    const QRect cliente(QPoint(0, 0), ventana.size());
    for (const LugarControl& uno : kLugares) {
        const QWidget* control = Control(ventana, uno.nombre);
        ASSERT_NE(control, nullptr) << uno.nombre;
        EXPECT_TRUE(cliente.contains(control->geometry())) << uno.nombre;
        for (const LugarControl& otro : kLugares) {
            if (&uno == &otro) continue;
            EXPECT_FALSE(control->geometry().intersects(Control(ventana, otro.nombre)->geometry()))
                << uno.nombre << " overlaps " << otro.nombre;
        }
    }
}

// Sorting is off, so items keep the order in which they are added. The list starts empty.
TEST(Ventana, LaListaEsDeSeleccionSimpleSinOrdenarConCourierNew) {
    FrmUtlInterf ventana;
    const auto* lista = ventana.findChild<QListWidget*>(QStringLiteral("LstCash"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(lista->isSortingEnabled());
    EXPECT_EQ(lista->count(), 0);
    const QFont fuente = lista->font();
    EXPECT_EQ(fuente.family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(fuente.pointSizeF(), 8.25);
    EXPECT_EQ(fuente.weight(), QFont::Normal);
    EXPECT_FALSE(fuente.italic());
    EXPECT_FALSE(fuente.underline());
    EXPECT_FALSE(fuente.strikeOut());
    // Only the list has a font of its own.
    EXPECT_NE(ventana.font().family(), QStringLiteral("Courier New"));
}

// The ampersand marks the mnemonic letter, so Alt+A and Alt+C press the buttons.
TEST(Ventana, TextosDeEtiquetasYBotones) {
    FrmUtlInterf ventana;
    const auto* leyenda = ventana.findChild<QLabel*>(QStringLiteral("lblLeyenda"));
    const auto* etiqueta = ventana.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* aceptar = ventana.findChild<QPushButton*>(QStringLiteral("CmdAceptar"));
    const auto* cancelar = ventana.findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
    ASSERT_TRUE(leyenda && etiqueta && aceptar && cancelar);
    EXPECT_EQ(leyenda->text(), QStringLiteral("Debe Seleccionar Una Interface e Ingresar el Nuevo Nombre con el "
                                              "que desea Identificarla"));
    EXPECT_TRUE(leyenda->wordWrap());
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Nuevo Nombre"));
    EXPECT_EQ(aceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(cancelar->text(), QStringLiteral("&Cancelar"));
}

// Neither button is the default, and autoDefault is off, so neither becomes the default when it
// takes focus.
TEST(Ventana, NingunBotonEsElPredeterminado) {
    FrmUtlInterf ventana;
    for (const char* nombre : {"CmdAceptar", "CmdCancelar"}) {
        const auto* boton = ventana.findChild<QPushButton*>(QLatin1String(nombre));
        ASSERT_NE(boton, nullptr) << nombre;
        EXPECT_FALSE(boton->autoDefault()) << nombre;
        EXPECT_FALSE(boton->isDefault()) << nombre;
    }
}

// Exactly one box carries this name, and its dynamic Index property is 0. It starts empty, and
// NuevoNombre reads that same empty text.
TEST(Ventana, LaCajaDelNombreEsElElementoCeroDeSuArreglo) {
    FrmUtlInterf ventana;
    const QList<QLineEdit*> cajas = ventana.findChildren<QLineEdit*>(QStringLiteral("txtfields"));
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas.front()->property("Index"), QVariant(0));
    EXPECT_TRUE(cajas.front()->text().isEmpty());
    EXPECT_EQ(ventana.NuevoNombre(), QString());
}

// Both pictures are converted to ARGB32 before comparing, because QImage equality also compares
// formats and identical pixels in different formats would compare unequal. The window icon is
// rendered at 32×32 to match the label's pixmap.
TEST(Ventana, LaImagenMuestraElIconoGuardadoDe32Pixeles) {
    FrmUtlInterf ventana;
    const auto* imagen = ventana.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(imagen, nullptr);
    const QPixmap dibujo = imagen->pixmap();
    ASSERT_FALSE(dibujo.isNull());
    EXPECT_EQ(dibujo.size(), QSize(32, 32));
    // The window's own icon is the same picture to begin with.
    const QImage deLaVentana = ventana.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(deLaVentana, dibujo.toImage().convertToFormat(QImage::Format_ARGB32));
}

// Controls with no focus are skipped by Tab, which keeps the order checked in the next test.
TEST(Ventana, EtiquetasEImagenNoTomanElFoco) {
    FrmUtlInterf ventana;
    for (const char* nombre : {"Image1", "lblLeyenda", "Label1"})
        EXPECT_EQ(Control(ventana, nombre)->focusPolicy(), Qt::NoFocus) << nombre;
}

// Each Tab is sent to whichever widget holds focus at that moment. The final step, from LstCash
// back to CmdAceptar, shows that the chain wraps around.
TEST(Ventana, AlMostrarseElFocoEstaEnLaListaYTabRecorreElOrdenGuardado) {
    FrmUtlInterf ventana;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ASSERT_TRUE(EsperarQue([&] { return QApplication::focusWidget() == Control(ventana, "LstCash"); }));

    const char* const orden[] = {"CmdAceptar", "CmdCancelar", "txtfields", "LstCash", "CmdAceptar"};
    for (const char* siguiente : orden) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Control(ventana, siguiente))
            << "after Tab expected " << siguiente << ", focus is on "
            << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
}

}  // namespace
