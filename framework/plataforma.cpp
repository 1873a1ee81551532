#include "framework/plataforma.h"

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

}  // namespace plataforma
