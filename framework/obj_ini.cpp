#include "framework/obj_ini.h"

#include "framework/ini_texto.h"
#include "framework/operador.h"
#include "framework/plataforma.h"
#include "framework/unico.h"
#include "version_programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <mutex>
#include <optional>

// Finding and reading the settings file; what its bytes say is read by
// BuscarValorIni.

namespace {

bool TieneCarpeta(const QString& archivo) {
    const QString normal = QDir::fromNativeSeparators(archivo);
    return normal.contains(QLatin1Char('/')) || QDir::isAbsolutePath(normal);
}

// The file's path as it is on disk: the name as given when it exists, else,
// where names are case-sensitive, the one entry of its folder whose name
// differs from it only in letter case.
QString RutaEnDisco(const QString& ruta) {
    if (QFileInfo::exists(ruta)) return ruta;
    const QFileInfo buscado(ruta);
    const QDir carpeta = buscado.dir();
    const QStringList nombres =
        carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nombre : nombres)
        if (nombre.compare(buscado.fileName(), Qt::CaseInsensitive) == 0) return carpeta.filePath(nombre);
    return ruta;
}

// Tells the operator, once per program run and per file, that a settings
// file that exists could not be read.
void AvisarIlegible(const QString& ruta, const QString& motivo) {
    static std::mutex cerrojo;
    static QSet<QString> avisados;
    const QString clave = QFileInfo(ruta).absoluteFilePath();
    {
        const std::lock_guard<std::mutex> guarda(cerrojo);
        if (avisados.contains(clave)) return;
        avisados.insert(clave);
    }
    operador().MsgBox(QStringLiteral("No se puede leer el archivo de configuración «%1»: %2. "
                                     "Se usan los valores predeterminados.")
                          .arg(QDir::toNativeSeparators(ruta), motivo),
                      Estilo::Exclamacion, TituloAviso);
}

// Why a file that exists could not be opened.
QString MotivoApertura(const QString& ruta, QFileDevice::FileError error) {
    if (error == QFileDevice::PermissionsError || !QFileInfo(ruta).isReadable())
        return QStringLiteral("no hay permiso para leerlo");
    return QStringLiteral("el sistema no permite abrirlo");
}

// The file's bytes, or nothing when it is missing (silently) or unreadable
// (the operator is told).
std::optional<QByteArray> LeerBytes(const QString& ruta) {
    const QFileInfo info(ruta);
    if (!info.exists()) return std::nullopt;
    if (info.isDir()) {
        AvisarIlegible(ruta, QStringLiteral("es una carpeta, no un archivo"));
        return std::nullopt;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        AvisarIlegible(ruta, MotivoApertura(ruta, archivo.error()));
        return std::nullopt;
    }
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError) {
        AvisarIlegible(ruta, QStringLiteral("falló la lectura"));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

ClsIni& ObjIni() {
    return Unico<ClsIni>::Obtener();
}

QString ClsIni::Carpeta() const {
    return carpeta_.isEmpty() ? QCoreApplication::applicationDirPath() : carpeta_;
}

QString ClsIni::CarpetaSistema() const {
    return carpetaSistema_.isEmpty() ? plataforma::CarpetaConfiguracionSistema(QLatin1String(kNombrePrograma))
                                     : carpetaSistema_;
}

QString ClsIni::Ubicar(const QString& archivo) const {
    if (TieneCarpeta(archivo)) return RutaEnDisco(archivo);
    const QString junto = RutaEnDisco(QDir(Carpeta()).filePath(archivo));
    if (QFileInfo::exists(junto)) return junto;
    const QString sistema = CarpetaSistema();
    if (sistema.isEmpty()) return junto;
    const QString delSistema = RutaEnDisco(QDir(sistema).filePath(archivo));
    return QFileInfo::exists(delSistema) ? delSistema : junto;
}

QString ClsIni::LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& defecto) {
    if (archivo.isEmpty()) return defecto;
    const std::optional<QByteArray> bytes = LeerBytes(Ubicar(archivo));
    if (!bytes) return defecto;
    return BuscarValorIni(*bytes, seccion, clave).value_or(defecto);
}
