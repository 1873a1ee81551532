/*
 * Provides a translator with a fixed table of Spanish texts, matched by exact context and source
 * text. An unlisted text yields an empty string, which Qt takes as untranslated, so the original
 * is shown. The translator installs itself in the constructor and removes itself in the
 * destructor, each only when an application object exists.
 */
#include "dialog/traduccion_qt.h"

#include <QCoreApplication>
#include <cstring>

namespace {

struct Traduccion {
    const char* contexto;
    const char* original;
    const char* espanol;
};

constexpr Traduccion kTraducciones[] = {
    {"QMessageBox", "Show Details...", "Mostrar detalles..."},
    {"QMessageBox", "Hide Details...", "Ocultar detalles..."},
    {"QLineEdit", "&Undo", "&Deshacer"},
    {"QLineEdit", "&Redo", "&Rehacer"},
    {"QLineEdit", "Cu&t", "Cor&tar"},
    {"QLineEdit", "&Copy", "&Copiar"},
    {"QLineEdit", "&Paste", "&Pegar"},
    {"QLineEdit", "Delete", "Eliminar"},
    {"QLineEdit", "Select All", "Seleccionar todo"},
};

}  // namespace

TraduccionQt::TraduccionQt() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::installTranslator(this);
}

TraduccionQt::~TraduccionQt() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::removeTranslator(this);
}

QString TraduccionQt::translate(const char* contexto, const char* texto, const char* /*desambiguacion*/,
                                int /*cantidad*/) const {
    if (contexto == nullptr || texto == nullptr) return {};
    // Linear search over the table; the disambiguation and plural count are ignored, so one entry
    // covers every use of its text in that context.
    for (const Traduccion& traduccion : kTraducciones)
        if (std::strcmp(contexto, traduccion.contexto) == 0 && std::strcmp(texto, traduccion.original) == 0)
            return QString::fromUtf8(traduccion.espanol);
    return {};
}
