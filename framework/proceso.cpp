#include "framework/proceso.h"

#include "framework/unico.h"

#include <QFileInfo>

ClsProceso& Proceso() {
    return Unico<ClsProceso>::Obtener();
}

bool ClsProceso::ExisteArchivo(const QString& ruta) const {
    const QFileInfo info(ruta);
    return info.exists() && info.isFile();
}
