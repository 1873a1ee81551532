// The dialog as a whole program: it loads the window, shows it and waits
// until it is unloaded, which ends the process. Each case runs in a process
// of its own, since the program ends the process it runs in.

#include "dialog/aplicacion_dialogo.h"
#include "dialog/frm_utl_interf.h"
#include "framework/proceso.h"
#include "support/base_prueba.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// Runs `accion` once `listo` holds, looking again every few milliseconds.
void CuandoSeCumpla(std::function<bool()> listo, std::function<void()> accion) {
    // The timer re-arms itself every 10 ms until `listo` holds, moving both callables into the
    // next closure so they outlive each shot; the shots only fire while an event loop runs, here
    // the one inside EjecutarDialogo.
    QTimer::singleShot(10, [listo = std::move(listo), accion = std::move(accion)]() mutable {
        if (listo())
            accion();
        else
            CuandoSeCumpla(std::move(listo), std::move(accion));
    });
}

// The text is flushed at once so it is already in the stream when the process ends; EXPECT_EXIT
// matches its pattern against what the child wrote to stderr.
void Informar(const QString& texto) {
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    std::fflush(stderr);
}

class Aplicacion : public PruebaConBase {
protected:
    void SetUp() override {
        // The threadsafe style runs the test binary again for the child, so this SetUp also runs
        // there and the child sees the same rows.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        PruebaConBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Proceso().Fijar(carpetaTemporal, QString());
        // Two rows, so the child's report must read "2 interfaces".
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE) VALUES ('VENTAS')"));
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE) VALUES ('COMPRAS')"));
    }
};

TEST_P(Aplicacion, MuestraLaVentanaCargadaYCancelarTerminaConCero) {
    // The block runs in the child process; the parent only checks the exit code 0 and the stderr
    // text.
    EXPECT_EXIT(
        {
            CuandoSeCumpla([] { return Global::FrmUtlInterf != nullptr && Global::FrmUtlInterf->isVisible(); },
                           [] {
                               const auto* lista = Global::FrmUtlInterf->findChild<QListWidget*>(QStringLiteral("LstCash"));
                               Informar(QStringLiteral("ventana visible con %1 interfaces").arg(lista->count()));
                               // Cancel unloads the window, which ends the child with code 0.
                               Global::FrmUtlInterf->findChild<QPushButton*>(QStringLiteral("CmdCancelar"))->click();
                           });
            EjecutarDialogo();
        },
        ::testing::ExitedWithCode(0), "ventana visible con 2 interfaces");
}

INSTANTIAR_EN_MOTORES(Aplicacion);

// A plain TEST without PruebaConBase, so no database rows and no connection values are set up; the
// start-up has to warn and end with code 1.
TEST(AplicacionSinConexion, AvisaYTerminaSinMostrarLaVentana) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    Proceso().Fijar(carpeta.path(), QString());
    EXPECT_EXIT(
        {
            CuandoSeCumpla([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                           [] {
                               // Read while the message box is the active modal widget, so it
                               // shows whether the window came up before the warning.
                               const bool visible = Global::FrmUtlInterf != nullptr && Global::FrmUtlInterf->isVisible();
                               Informar(QStringLiteral("aviso mostrado; ventana visible: %1")
                                            .arg(visible ? QStringLiteral("si") : QStringLiteral("no")));
                               // Accepting the warning lets the start-up go on to end the process.
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->accept();
                           });
            EjecutarDialogo();
        },
        ::testing::ExitedWithCode(1), "aviso mostrado; ventana visible: no");
}

}  // namespace
