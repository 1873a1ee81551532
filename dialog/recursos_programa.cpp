#include "dialog/recursos_programa.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must stand outside every namespace.
static void RegistrarRecursos() {
    Q_INIT_RESOURCE(resources);
}

void CargarRecursosPrograma() {
    static std::once_flag registrados;
    std::call_once(registrados, RegistrarRecursos);
}
