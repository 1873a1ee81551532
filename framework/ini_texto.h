#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The value of `clave` in the first section named `seccion` of a settings
// file whose whole content is `contenido`, or nothing when the section or the
// key is missing. The bytes are read as Windows reads its INI files: UTF-16LE
// after that byte-order mark, else UTF-8 when they are valid UTF-8 (a UTF-8
// byte-order mark skipped), else Windows-1252. Section and key names are
// compared without regard to case; the first occurrence is the one that
// counts. Touches no file and no program-wide object.
std::optional<QString> BuscarValorIni(QByteArrayView contenido, QStringView seccion, QStringView clave);
