// Build-time tool: writes the manual page of the program from what the
// built program itself says to --help and --version.
//
//   generar_manual PROGRAM OUTPUT.1 YYYY-MM-DD

#include "manual/pagina_manual.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <optional>

namespace {

std::optional<QString> Salida(const QString& programa, const QString& opcion) {
    QProcess proceso;
    // Only standard output is captured; the program's error text passes through to this tool's.
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.start(programa, {opcion});
    // A run that exceeds sixty seconds, crashes or exits nonzero counts as a failure.
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        std::fprintf(stderr, "generar_manual: %s %s failed: %s\n", qPrintable(programa), qPrintable(opcion),
                     qPrintable(proceso.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    // The arguments include the tool's own name, so four means program, output path and date.
    if (argumentos.size() != 4) {
        std::fprintf(stderr, "usage: generar_manual PROGRAM OUTPUT.1 YYYY-MM-DD\n");
        // Usage errors exit with 2, failures with 1.
        return 2;
    }
    const std::optional<QString> ayuda = Salida(argumentos[1], QStringLiteral("--help"));
    const std::optional<QString> version = Salida(argumentos[1], QStringLiteral("--version"));
    // Both runs happen before the output is opened, so a failed run leaves any earlier page
    // untouched.
    if (!ayuda || !version) return 1;

    QFile pagina(argumentos[2]);
    const QByteArray bytes = PaginaManual(*ayuda, *version, argumentos[3]).toUtf8();
    // A short write or failed flush is reported like a failed open; Truncate drops any older,
    // longer page.
    if (!pagina.open(QIODevice::WriteOnly | QIODevice::Truncate) || pagina.write(bytes) != bytes.size() ||
        !pagina.flush()) {
        std::fprintf(stderr, "generar_manual: cannot write %s: %s\n", qPrintable(argumentos[2]),
                     qPrintable(pagina.errorString()));
        return 1;
    }
    return 0;
}
