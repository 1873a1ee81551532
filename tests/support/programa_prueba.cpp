/*
 * Starts the built program as a child process with an environment that has no display variables.
 * It waits up to 240 seconds and packs the exit status, exit code and both outputs into an
 * Ejecucion. Ejecutar is Iniciar followed by Esperar; a test that must act while the program runs
 * calls the two separately.
 */
#include "support/programa_prueba.h"

#include <gtest/gtest.h>

namespace {
constexpr int kEsperaMaximaMs = 240'000;
}  // namespace

QStringList Ejecucion::Lineas() const {
    QStringList lineas = salida.split(QLatin1Char('\n'));
    // Drops the empty entry left by a final newline, so "A\nB\n" gives two lines.
    if (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
    return lineas;
}

QProcessEnvironment EntornoSinPantalla() {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(variable));
    return entorno;
}

void Iniciar(QProcess& proceso, const QStringList& argumentos) {
    proceso.setProcessEnvironment(EntornoSinPantalla());
    proceso.start(QStringLiteral(UTL_EXECUTABLE), argumentos);
}

Ejecucion Esperar(QProcess& proceso) {
    Ejecucion ejecucion;
    const bool termino = proceso.waitForFinished(kEsperaMaximaMs);
    EXPECT_TRUE(termino) << "utlinterf did not end: " << proceso.errorString().toStdString();
    // A program that overran is killed so it does not outlive the test; terminoNormal is then
    // false.
    if (!termino) proceso.kill();
    ejecucion.terminoNormal = termino && proceso.exitStatus() == QProcess::NormalExit;
    ejecucion.codigo = proceso.exitCode();
    ejecucion.salida = QString::fromUtf8(proceso.readAllStandardOutput());
    // Standard output is decoded as UTF-8, standard error in the local 8-bit encoding.
    ejecucion.errores = QString::fromLocal8Bit(proceso.readAllStandardError());
    return ejecucion;
}

Ejecucion Ejecutar(const QStringList& argumentos) {
    QProcess proceso;
    Iniciar(proceso, argumentos);
    return Esperar(proceso);
}

std::string Mostrar(const Ejecucion& ejecucion) {
    return QStringLiteral("exit %1\n--- stdout\n%2--- stderr\n%3")
        .arg(ejecucion.codigo)
        .arg(ejecucion.salida, ejecucion.errores)
        .toStdString();
}
