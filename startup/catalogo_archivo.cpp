#include "startup/catalogo_archivo.h"

#include "framework/error_sistema.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Mostrada(const QString& ruta) {
    return QDir::toNativeSeparators(ruta);
}

// Why `ruta` could not be opened, in the operator's words where the cause can
// be told from the path itself; otherwise the system's own reason.
QString MotivoApertura(const QString& ruta, const QFile& archivo) {
    if (ruta.isEmpty()) return QStringLiteral("no se indicó la ruta del archivo");
    const QFileInfo destino(ruta);
    if (destino.isDir()) return QStringLiteral("en esa ruta hay una carpeta");
    const QFileInfo carpeta(destino.absolutePath());
    if (!carpeta.exists()) return QStringLiteral("la carpeta «%1» no existe").arg(Mostrada(carpeta.filePath()));
    if (!carpeta.isDir()) return QStringLiteral("«%1» no es una carpeta").arg(Mostrada(carpeta.filePath()));
    return archivo.errorString();
}

}  // namespace

ArchivoCatalogo::ArchivoCatalogo(const QString& ruta) : ruta_(ruta), archivo_(ruta) {
    // Unbuffered: each record reaches the file when it is written, so a
    // failure is told by the write that met it.
    if (ruta.isEmpty() || !archivo_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw ErrorSistema(NumeroError::AccesoArchivo,
                           QStringLiteral("No se puede abrir ni crear el archivo de consultas «%1»: %2.")
                               .arg(Mostrada(ruta_), MotivoApertura(ruta_, archivo_)));
}

ArchivoCatalogo::~ArchivoCatalogo() = default;  // QFile closes itself

qint64 ArchivoCatalogo::NumeroSiguiente() const {
    return archivo_.size() / QConsulta::LargoRegistro + 1;
}

void ArchivoCatalogo::Escribir(qint64 numero, const QConsulta& registro) {
    const QByteArray bytes = registro.Registro();
    const QString que = QStringLiteral("el registro %1").arg(numero);
    if (numero < 1 || !archivo_.seek((numero - 1) * QConsulta::LargoRegistro)) FallaEscritura(que);
    if (archivo_.write(bytes) != bytes.size()) FallaEscritura(que);
}

void ArchivoCatalogo::Cerrar() {
    if (!archivo_.isOpen()) return;
    if (!archivo_.flush()) FallaEscritura(QStringLiteral("el final"));
    archivo_.close();
    if (archivo_.error() != QFileDevice::NoError) FallaEscritura(QStringLiteral("el final"));
}

void ArchivoCatalogo::FallaEscritura(const QString& que) const {
    throw ErrorSistema(NumeroError::AccesoArchivo, QStringLiteral("No se pudo escribir %1 del archivo de consultas «%2»: %3.")
                                                       .arg(que, Mostrada(ruta_), archivo_.errorString()));
}
