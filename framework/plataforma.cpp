#include "framework/plataforma.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define UTL_ISATTY _isatty
#define UTL_FILENO _fileno
#else
#include <unistd.h>
#define UTL_ISATTY isatty
#define UTL_FILENO fileno
#endif

#ifndef _WIN32
#include <sys/resource.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace plataforma {

bool ErrorEsTerminal() {
    return UTL_ISATTY(UTL_FILENO(stderr)) != 0;
}

void TerminarProceso(int codigo) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(codigo);
}

void OcultarEnLineaDeComandos(int argc, char** argv, const QString& secreto) {
#ifdef _WIN32
    (void)argc; (void)argv; (void)secreto;  // Windows keeps the command line elsewhere
#else
    const QByteArray bytes = secreto.toLocal8Bit();
    if (bytes.isEmpty()) return;
    for (int i = 1; i < argc; ++i) {
        for (char* p = std::strstr(argv[i], bytes.constData()); p != nullptr;
             p = std::strstr(p + bytes.size(), bytes.constData()))
            std::memset(p, ' ', static_cast<size_t>(bytes.size()));
    }
#endif
}

void ProtegerSecretos() {
#ifndef _WIN32
    // Lowering its own limits and flags cannot be refused to a process, so
    // the results are not looked at.
    const rlimit sinNucleo{0, 0};
    (void)setrlimit(RLIMIT_CORE, &sinNucleo);
#endif
#ifdef __linux__
    (void)prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

QString CarpetaConfiguracionSistema(const QString& programa) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStringLiteral("/etc/") + programa;
#else
    // Qt lists the user's own folder first; the first one outside the
    // user's home is the one shared by the machine's users.
    const QString casa = QDir::homePath();
    const QStringList carpetas = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& carpeta : carpetas)
        if (!carpeta.startsWith(casa, Qt::CaseInsensitive)) return QDir(carpeta).filePath(programa);
    return QString();
#endif
}

}  // namespace plataforma
