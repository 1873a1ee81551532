/*
 * Hands out the one ClsProceso through Unico and answers its file questions by asking the file
 * system directly at each call; a user data folder set by FijarCarpetaDatosUsuario overrides the
 * one Qt gives.
 */
#include "framework/proceso.h"

#include "framework/unico.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

ClsProceso& Proceso() {
    return Unico<ClsProceso>::Obtener();
}

bool ClsProceso::ExisteArchivo(const QString& ruta) const {
    const QFileInfo info(ruta);
    return info.exists() && info.isFile();
}

bool ClsProceso::PuedeEscribirEn(const QString& carpeta) const {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return false;
    // QTemporaryFile replaces the X's with a unique name, so two probes in one folder do not
    // collide.
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".escritura-XXXXXX")));
    return prueba.open();  // removed again when `prueba` goes
}

QString ClsProceso::CarpetaDatosUsuario() const {
    if (!datosUsuario_.isEmpty()) return datosUsuario_;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}
