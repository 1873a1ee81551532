#include "startup/ubicacion_catalogo.h"

#include "framework/error_sistema.h"
#include "framework/proceso.h"

#include <QDir>

namespace {

const QString kNombreCatalogo = QStringLiteral("consultas.qlx");

}  // namespace

QString UbicarCatalogo(const QString& carpetaAplicacion) {
    const QString junto = carpetaAplicacion + kNombreCatalogo;
    if (Proceso().ExisteArchivo(junto)) return junto;

    const QString carpetaUsuario = Proceso().CarpetaDatosUsuario();
    // Without a data folder of its own the user can only be offered the
    // program's; writing there then fails with its own reason.
    if (carpetaUsuario.isEmpty()) return junto;
    const QString delUsuario = QDir::toNativeSeparators(QDir(carpetaUsuario).filePath(kNombreCatalogo));
    if (Proceso().ExisteArchivo(delUsuario)) return delUsuario;

    if (Proceso().PuedeEscribirEn(carpetaAplicacion)) return junto;
    if (!QDir().mkpath(carpetaUsuario))
        throw ErrorSistema(NumeroError::AccesoArchivo,
                           QStringLiteral("No se puede crear la carpeta «%1» para el archivo de consultas.")
                               .arg(QDir::toNativeSeparators(carpetaUsuario)));
    return delUsuario;
}
