#include "framework/proceso.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One application object for the whole test process: the dialog tests need
// widgets, and the offscreen platform lets them run without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    // The user's data folder of the program (where a catalogue may be
    // written) is one of this process's own, never the real one.
    const QTemporaryDir datosUsuario;
    Proceso().FijarCarpetaDatosUsuario(datosUsuario.filePath(QStringLiteral("datos")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
