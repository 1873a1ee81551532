// The windowed operator: its message boxes, its error display and its
// progress window, answered by clicking their buttons as an operator would.

#include "dialog/operador_qt.h"
#include "framework/error_sistema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

// What a test saw of a modal message box before answering it.
struct CajaVista {
    QString titulo;
    QString texto;
    QString detalles;
    QString informativo;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QStringList botones;        // captions of the answer buttons, in no particular order
    QString predeterminado;
    QString botonDetalles;      // caption of the details button, when there is one
};

// Takes the list by value and sorts the copy, so button captions, whose order the box decides, can
// be compared with EXPECT_EQ whatever their layout.
QStringList Ordenados(QStringList textos) {
    textos.sort();
    return textos;
}

// Once a modal message box is up, notes what it shows and answers it with `responder`.
void ResponderCuandoAparezca(std::optional<CajaVista>& vista, std::function<void(QMessageBox&)> responder) {
    // The test thread is blocked inside the modal call, so the answer has to come from a timer
    // that fires in the box's own event loop. The lambda holds `vista` by reference, so the
    // optional must outlive the call that shows the box.
    QTimer::singleShot(10, [&vista, responder = std::move(responder)]() mutable {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no message box is modal yet, the timer re-arms itself with the same responder and
        // looks again 10 ms later. It keeps polling until one appears.
        if (caja == nullptr) {
            ResponderCuandoAparezca(vista, std::move(responder));
            return;
        }
        CajaVista vio;
        vio.titulo = caja->windowTitle();
        vio.texto = caja->text();
        vio.detalles = caja->detailedText();
        vio.informativo = caja->informativeText();
        vio.icono = caja->icon();
        for (QAbstractButton* boton : caja->buttons()) {
            // Buttons with ActionRole are recorded as the details button, apart from the answer
            // buttons. These tests expect that role only on the details toggle ("Mostrar
            // detalles...").
            if (caja->buttonRole(boton) == QMessageBox::ActionRole)
                vio.botonDetalles = boton->text();
            else
                vio.botones << boton->text();
        }
        // With no default button, predeterminado stays empty. That is why the MsgBox test checks
        // it only when a case names a default.
        if (caja->defaultButton() != nullptr) vio.predeterminado = caja->defaultButton()->text();
        // The snapshot is stored before answering, because once a button is clicked the box closes
        // and the modal call in the test returns.
        vista = vio;
        responder(*caja);
    });
}

// Matches the caption exactly, accent included, so "Sí" and "Si" are different buttons.
std::function<void(QMessageBox&)> Pulsar(const QString& texto) {
    return [texto](QMessageBox& caja) {
        for (QAbstractButton* boton : caja.buttons())
            if (boton->text() == texto) return boton->click();
        // When no caption matches, the failure is recorded and the box is closed with result 0.
        // The modal call then still returns instead of leaving the test waiting.
        ADD_FAILURE() << "no button " << texto.toStdString();
        caja.done(0);
    };
}

// Sends the key to the box itself, which exercises its default button (Return) and its escape
// button (Esc) rather than a named one.
std::function<void(QMessageBox&)> Teclear(Qt::Key tecla) {
    return [tecla](QMessageBox& caja) { QTest::keyClick(&caja, tecla); };
}

// --- The error display ---

struct RespuestaAlError {
    // Serves both as the printed parameter and as the generated test name, so it must be unique
    // among the values and made of letters only.
    const char* caso;
    std::function<void(QMessageBox&)> responder;
    int respuesta;
};

// Lets gtest print the parameter by its case name instead of dumping the bytes of a struct that
// holds a std::function.
void PrintTo(const RespuestaAlError& respuesta, std::ostream* salida) {
    *salida << respuesta.caso;
}

class MostrarError : public ::testing::TestWithParam<RespuestaAlError> {
protected:
    // A fresh operator for each case, created before the timer is armed.
    OperadorQt operadorQt;
};

TEST_P(MostrarError, DevuelveLaRespuestaDelBotonPulsado) {
    std::optional<CajaVista> vista;
    ResponderCuandoAparezca(vista, GetParam().responder);

    // Returns only after the responder has answered the box. The empty last argument means no
    // reason is given, hence the empty informative text checked below.
    const int respuesta = operadorQt.MostrarError(
        ErrorSistema(NumeroError::BaseDatos, QStringLiteral("la tabla no existe"), QStringLiteral("SELECT * FROM X")),
        QStringLiteral("Actualizar_Datos"), QString());

    EXPECT_EQ(respuesta, GetParam().respuesta);
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->titulo, QStringLiteral("Actualizar_Datos"));
    EXPECT_EQ(vista->texto, QStringLiteral("Error -2147467259: la tabla no existe"));
    // The statement given as the error's third argument goes to the hidden details, not the main
    // text.
    EXPECT_EQ(vista->detalles, QStringLiteral("SELECT * FROM X"));
    EXPECT_TRUE(vista->informativo.isEmpty());
    EXPECT_EQ(vista->icono, QMessageBox::Critical);
    // Without a reason, all three answers are offered.
    EXPECT_EQ(Ordenados(vista->botones),
              QStringList({QStringLiteral("Anular"), QStringLiteral("Omitir"), QStringLiteral("Reintentar")}));
    EXPECT_EQ(vista->botonDetalles, QStringLiteral("Mostrar detalles..."));
}

// Esc and closing the window both count as Anular.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, MostrarError,
    ::testing::Values(RespuestaAlError{"Anular", Pulsar(QStringLiteral("Anular")), Respuesta::Anular},
                      RespuestaAlError{"Reintentar", Pulsar(QStringLiteral("Reintentar")), Respuesta::Reintentar},
                      RespuestaAlError{"Omitir", Pulsar(QStringLiteral("Omitir")), Respuesta::Omitir},
                      RespuestaAlError{"EscAnula", Teclear(Qt::Key_Escape), Respuesta::Anular},
                      RespuestaAlError{"CerrarAnula", [](QMessageBox& caja) { caja.close(); }, Respuesta::Anular}),
    [](const ::testing::TestParamInfo<RespuestaAlError>& info) { return std::string(info.param.caso); });

// An error built without a statement has no detailed text, and so the box shows no details button
// either.
TEST(MostrarErrorSinSentencia, NoTieneDetalles) {
    OperadorQt operadorQt;
    std::optional<CajaVista> vista;
    ResponderCuandoAparezca(vista, Pulsar(QStringLiteral("Reintentar")));

    EXPECT_EQ(operadorQt.MostrarError(ErrorSistema(NumeroError::Desbordamiento, QStringLiteral("Desbordamiento")),
                                      QStringLiteral("Unload"), QString()),
              Respuesta::Reintentar);
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->titulo, QStringLiteral("Unload"));
    EXPECT_EQ(vista->texto, QStringLiteral("Error 6: Desbordamiento"));
    EXPECT_TRUE(vista->detalles.isEmpty());
    EXPECT_TRUE(vista->botonDetalles.isEmpty());
}

// A step that cannot be skipped: no "Omitir", and the reason under the error.
TEST(MostrarErrorSinOmitir, OfreceAnularYReintentarYDiceElMotivo) {
    const QString motivo = QStringLiteral("Este paso no se puede omitir.");
    // Each button gets its own operator and its own snapshot, since one responder answers one box
    // only.
    for (const QString& boton : {QStringLiteral("Anular"), QStringLiteral("Reintentar")}) {
        SCOPED_TRACE(boton.toStdString());
        OperadorQt operadorQt;
        std::optional<CajaVista> vista;
        ResponderCuandoAparezca(vista, Pulsar(boton));

        const int respuesta = operadorQt.MostrarError(
            ErrorSistema(NumeroError::BaseDatos, QStringLiteral("database is locked"), QStringLiteral("BEGIN IMMEDIATE")),
            QStringLiteral("Actualizar_Datos"), motivo);

        EXPECT_EQ(respuesta, boton == QStringLiteral("Anular") ? Respuesta::Anular : Respuesta::Reintentar);
        ASSERT_TRUE(vista.has_value());
        EXPECT_EQ(vista->texto, QStringLiteral("Error -2147467259: database is locked"));
        // The reason passed as MostrarError's last argument shows as the box's informative text,
        // under the error.
        EXPECT_EQ(vista->informativo, motivo);
        EXPECT_EQ(Ordenados(vista->botones), QStringList({QStringLiteral("Anular"), QStringLiteral("Reintentar")}));
        // Anular is the default, so Return here aborts rather than retries.
        EXPECT_EQ(vista->predeterminado, QStringLiteral("Anular"));
    }
}

// --- Message boxes ---

struct EstiloDeMensaje {
    const char* caso;
    // One of the Estilo constants passed to MsgBox; it decides the icon and the buttons expected
    // below.
    int estilo;
    std::function<void(QMessageBox&)> responder;
    QMessageBox::Icon icono;
    QStringList botones;
    // Left empty by the cases that do not check the default button.
    QString predeterminado;
    int respuesta;
};

void PrintTo(const EstiloDeMensaje& estilo, std::ostream* salida) {
    *salida << estilo.caso;
}

class MsgBox : public ::testing::TestWithParam<EstiloDeMensaje> {
protected:
    OperadorQt operadorQt;
};

TEST_P(MsgBox, IconoBotonesYRespuestaSegunElEstilo) {
    std::optional<CajaVista> vista;
    ResponderCuandoAparezca(vista, GetParam().responder);

    // The title checked below comes from TituloAviso.
    const int respuesta = operadorQt.MsgBox(QStringLiteral("¿Desea continuar?"), GetParam().estilo, TituloAviso);

    EXPECT_EQ(respuesta, GetParam().respuesta);
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(vista->texto, QStringLiteral("¿Desea continuar?"));
    EXPECT_EQ(vista->icono, GetParam().icono);
    EXPECT_EQ(Ordenados(vista->botones), Ordenados(GetParam().botones));
    // Only the question cases name a default, Sí, which is what makes Return answer Sí in
    // PreguntaIntroEsSi.
    if (!GetParam().predeterminado.isEmpty()) EXPECT_EQ(vista->predeterminado, GetParam().predeterminado);
}

// Expected captions. The test sorts both sides, so the order written here does not matter.
const QStringList kAceptar{QStringLiteral("Aceptar")};
const QStringList kSiNo{QStringLiteral("Sí"), QStringLiteral("No")};

// Informacion is answered by Return, which reaches Aceptar as the box's only button. For
// questions, Esc answers No.
INSTANTIATE_TEST_SUITE_P(
    Estilos, MsgBox,
    ::testing::Values(
        EstiloDeMensaje{"Critico", Estilo::Critico, Pulsar(QStringLiteral("Aceptar")), QMessageBox::Critical, kAceptar,
                        {}, Respuesta::Aceptar},
        EstiloDeMensaje{"Exclamacion", Estilo::Exclamacion, Pulsar(QStringLiteral("Aceptar")), QMessageBox::Warning,
                        kAceptar, {}, Respuesta::Aceptar},
        EstiloDeMensaje{"Informacion", Estilo::Informacion, Teclear(Qt::Key_Return), QMessageBox::Information,
                        kAceptar, {}, Respuesta::Aceptar},
        EstiloDeMensaje{"PreguntaSi", Estilo::Pregunta, Pulsar(QStringLiteral("Sí")), QMessageBox::Question, kSiNo,
                        QStringLiteral("Sí"), Respuesta::Si},
        EstiloDeMensaje{"PreguntaNo", Estilo::Pregunta, Pulsar(QStringLiteral("No")), QMessageBox::Question, kSiNo,
                        QStringLiteral("Sí"), Respuesta::No},
        EstiloDeMensaje{"PreguntaIntroEsSi", Estilo::Pregunta, Teclear(Qt::Key_Return), QMessageBox::Question, kSiNo,
                        QStringLiteral("Sí"), Respuesta::Si},
        EstiloDeMensaje{"PreguntaEscEsNo", Estilo::Pregunta, Teclear(Qt::Key_Escape), QMessageBox::Question, kSiNo,
                        QStringLiteral("Sí"), Respuesta::No}),
    [](const ::testing::TestParamInfo<EstiloDeMensaje>& info) { return std::string(info.param.caso); });

// --- The progress window ---

QWidget* VentanaDeProgreso() {
    // Looks only among top-level widgets and returns the first one with that object name. The
    // restart test counts matches separately.
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana->objectName() == QStringLiteral("VentanaProgreso")) return ventana;
    return nullptr;
}

QString TextoDeProgreso() {
    QWidget* ventana = VentanaDeProgreso();
    if (ventana == nullptr) return {};
    // Relies on the window holding a label named lblProgreso.
    return ventana->findChild<QLabel*>(QStringLiteral("lblProgreso"))->text();
}

TEST(Progreso, SeMuestraAvanzaSeOcultaYSeCierra) {
    OperadorQt operadorQt;
    // No progress window exists before the first start, so the checks below can only see this
    // operator's window.
    ASSERT_EQ(VentanaDeProgreso(), nullptr);

    operadorQt.ProgresoIniciar(QStringLiteral("Copia de estructura"));
    QWidget* ventana = VentanaDeProgreso();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Copia de estructura"));
    // Unlike the message boxes, it is not modal, so no timer is needed to get past it.
    EXPECT_FALSE(ventana->isModal());

    // The first text shows at once.
    operadorQt.ProgresoAvanzar(QStringLiteral("Copiando registro 1"));
    EXPECT_EQ(TextoDeProgreso(), QStringLiteral("Copiando registro 1"));

    // Hiding and showing act on the same window, as the same pointer becomes visible again.
    operadorQt.ProgresoVisible(false);
    EXPECT_FALSE(ventana->isVisible());
    operadorQt.ProgresoVisible(true);
    EXPECT_TRUE(ventana->isVisible());

    operadorQt.ProgresoFinalizar();
    // The window is gone from the top-level list right after the call, so it was not just hidden.
    EXPECT_EQ(VentanaDeProgreso(), nullptr);
}

// Without a start, advancing, hiding and finishing do nothing and raise nothing.
TEST(Progreso, SinVentanaAvanzarYOcultarNoHacenNada) {
    OperadorQt operadorQt;
    operadorQt.ProgresoAvanzar(QStringLiteral("Copiando registro 1"));
    operadorQt.ProgresoVisible(false);
    operadorQt.ProgresoFinalizar();
    EXPECT_EQ(VentanaDeProgreso(), nullptr);
}

TEST(Progreso, IniciarOtraVezDejaUnaSolaVentana) {
    OperadorQt operadorQt;
    operadorQt.ProgresoIniciar(QStringLiteral("Primera"));
    // A second start replaces the first window instead of adding one, and the new title wins.
    operadorQt.ProgresoIniciar(QStringLiteral("Segunda"));
    int ventanas = 0;
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana->objectName() == QStringLiteral("VentanaProgreso")) ++ventanas;
    EXPECT_EQ(ventanas, 1);
    ASSERT_NE(VentanaDeProgreso(), nullptr);
    EXPECT_EQ(VentanaDeProgreso()->windowTitle(), QStringLiteral("Segunda"));
    // Closing the window here keeps it out of later tests, which assert that no progress window
    // exists.
    operadorQt.ProgresoFinalizar();
}

}  // namespace
