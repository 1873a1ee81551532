// Unloading the window: its steps run under the operator's retry/ignore/
// abort with the context "Unload", the unload is never refused, and the
// program ends.

#include "dialog/frm_utl_interf.h"
#include "framework/error_sistema.h"
#include "support/operador_guionado.h"

#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>

namespace {

// The event the scripted operator records for the error thrown below, in context Unload.
const QString kErrorAlTerminar = QStringLiteral("Error Unload 5: No se pudo terminar el programa");

// A scripted operator whose first attempts to end the program fail.
class OperadorQueFallaAlTerminar : public OperadorGuionado {
public:
    // How many more attempts to end the program still throw before the real ending is allowed.
    int fallosPendientes = 0;

    // Each path either throws or hands over to the base, which keeps the [[noreturn]] promise.
    [[noreturn]] void TerminarPrograma(int codigo) override {
        if (fallosPendientes > 0) {
            --fallosPendientes;
            throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("No se pudo terminar el programa"));
        }
        OperadorGuionado::TerminarPrograma(codigo);
    }
};

std::string Eventos(const OperadorGuionado& operadorGuionado) {
    return operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

// A plain test with no database: unloading needs only the window and the operator.
class Descarga : public ::testing::Test {
protected:
    void SetUp() override { Global::FrmUtlInterf = &ventana; }
    void TearDown() override { Global::FrmUtlInterf = nullptr; }

    // Declared before the window, so it is built first and destroyed last.
    OperadorQueFallaAlTerminar operadorGuionado;
    FrmUtlInterf ventana;
};

struct RespuestaAlFallo {
    const char* caso;
    int fallos;
    std::deque<int> respuestas;
    QStringList eventos;
    bool termina;
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const RespuestaAlFallo& respuesta, std::ostream* salida) {
    *salida << respuesta.caso;
}

class FalloAlTerminar : public Descarga, public ::testing::WithParamInterface<RespuestaAlFallo> {};

TEST_P(FalloAlTerminar, LaRespuestaDecideYLaDescargaSeCompletaIgual) {
    operadorGuionado.fallosPendientes = GetParam().fallos;
    // Answers the operator gives, in order, to each error shown.
    operadorGuionado.respuestasError = GetParam().respuestas;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    // close() returns true in every case, even when ending failed and the operator aborted or
    // ignored.
    EXPECT_TRUE(ventana.close());  // never refused, never asked about

    EXPECT_EQ(operadorGuionado.eventos, GetParam().eventos) << Eventos(operadorGuionado);
    // True only when a retry, or no failure, let the ending go through.
    EXPECT_EQ(operadorGuionado.terminado, GetParam().termina);
    EXPECT_FALSE(ventana.isVisible());
    // The global reference is cleared whether or not the program ended.
    EXPECT_EQ(Global::FrmUtlInterf, nullptr);
}

// One failure with Retry ends on the second try; two failures need two retries; Abort, Ignore, or
// any other answer such as No leaves the program running with the window unloaded.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, FalloAlTerminar,
    ::testing::Values(
        RespuestaAlFallo{"SinFallos", 0, {}, {QStringLiteral("Terminar 0")}, true},
        RespuestaAlFallo{"ReintentarTermina", 1, {Respuesta::Reintentar},
                         {kErrorAlTerminar, QStringLiteral("Terminar 0")}, true},
        RespuestaAlFallo{"ReintentarHastaQueTermina", 2, {Respuesta::Reintentar, Respuesta::Reintentar},
                         {kErrorAlTerminar, kErrorAlTerminar, QStringLiteral("Terminar 0")}, true},
        RespuestaAlFallo{"AnularDejaLaDescarga", 1, {Respuesta::Anular}, {kErrorAlTerminar}, false},
        RespuestaAlFallo{"OmitirSigueYNoQuedanPasos", 1, {Respuesta::Omitir}, {kErrorAlTerminar}, false},
        RespuestaAlFallo{"OtraRespuestaAnula", 1, {Respuesta::No}, {kErrorAlTerminar}, false}),
    [](const ::testing::TestParamInfo<RespuestaAlFallo>& info) { return std::string(info.param.caso); });

}  // namespace
