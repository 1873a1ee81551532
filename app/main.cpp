// utlinterf: the dialog by default; the command line when an argument starts
// with "--".

#include "console/consola.h"
#include "console/consola_argumentos.h"
#include "console/consola_codigos.h"
#include "dialog/aplicacion_dialogo.h"
#include "framework/obj_datos.h"
#include "framework/plataforma.h"
#include "framework/proceso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

// The arguments after the program's name, before any application object
// exists: enough to choose the mode and to look for Qt's own options.
QStringList Argumentos(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

QString CarpetaPrograma() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// Without a display Qt aborts with a message about its platform plugin; the
// operator is told plainly what the dialog needs, and what else there is.
bool FaltaPantalla(const QStringList& argumentos) {
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    return !argumentos.contains(QStringLiteral("-platform"));
#else
    (void)argumentos;
    return false;
#endif
}

void AvisarFaltaPantalla() {
    const QString aviso = QStringLiteral(
        "utlinterf: el diálogo necesita una pantalla, y no hay ninguna (ni DISPLAY ni WAYLAND_DISPLAY están "
        "definidas).\n"
        "En una máquina sin pantalla, ejecútelo bajo Xvfb:\n"
        "    xvfb-run -a utlinterf ...\n"
        "Para trabajar sin ventana, «utlinterf --help» muestra el modo de línea de comandos.\n");
    std::fputs(aviso.toLocal8Bit().constData(), stderr);
}

int LineaDeComandos(int& argc, char** argv) {
    const QCoreApplication aplicacion(argc, argv);
    // Read again through Qt, which knows how the system encodes them.
    const OrdenConsola orden = AnalizarArgumentos(QCoreApplication::arguments().mid(1));
    Proceso().Fijar(CarpetaPrograma(), orden.conexion);
    return EjecutarConsola(orden, [&] { plataforma::OcultarEnLineaDeComandos(argc, argv, ObjDatos().Clave()); });
}

int Dialogo(int& argc, char** argv, const QStringList& argumentos) {
    if (FaltaPantalla(argumentos)) {
        AvisarFaltaPantalla();
        return SalidaConsola::Uso;
    }
    QApplication aplicacion(argc, argv);
    // The suite's command line is one text; Qt's own options are gone from it.
    Proceso().Fijar(CarpetaPrograma(), QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    // The window's load runs the start-up before the event loop first turns,
    // so the password has been read by the time this runs.
    QTimer::singleShot(0, [&] { plataforma::OcultarEnLineaDeComandos(argc, argv, ObjDatos().Clave()); });
    const int codigo = EjecutarDialogo();
    ObjDatos().Desconectar();  // while the application object still exists
    return codigo;
}

}  // namespace

int main(int argc, char** argv) {
    // The password will sit in this process's memory: no core file, and no
    // other user's debugger, may read it.
    plataforma::ProtegerSecretos();
    const QStringList argumentos = Argumentos(argc, argv);
    return PideLineaComandos(argumentos) ? LineaDeComandos(argc, argv) : Dialogo(argc, argv, argumentos);
}
