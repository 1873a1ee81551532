#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

// Runs the real program (utlinterf) as a separate process, as an
// administrator or the suite would, without a display.

struct Ejecucion {
    bool terminoNormal = false;
    int codigo = -1;
    QString salida;
    QString errores;

    // Standard output, one entry per line.
    QStringList Lineas() const;
};

// The environment of a machine without a display: the command line needs none.
QProcessEnvironment EntornoSinPantalla();

void Iniciar(QProcess& proceso, const QStringList& argumentos);
// Waits for the program to end (a guard against one that never does, not a
// measure of its speed) and collects what it wrote.
Ejecucion Esperar(QProcess& proceso);
Ejecucion Ejecutar(const QStringList& argumentos);

// The exit code and both outputs, for a failure message.
std::string Mostrar(const Ejecucion& ejecucion);
