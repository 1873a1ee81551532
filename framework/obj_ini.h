#pragma once

#include <QString>

// The suite's settings-file reader.
class ClsIni {
public:
    virtual ~ClsIni() = default;

    // The value of `clave` in section `seccion` of the settings file `archivo`
    // (a bare file name is looked for in the settings folder), or `defecto`
    // when the file, the section or the key is missing. Section and key names
    // are compared without regard to case.
    virtual QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                            const QString& defecto);

    // Folder in which bare file names are looked for; by default the program's folder.
    void FijarCarpeta(const QString& carpeta) { carpeta_ = carpeta; }
    QString Carpeta() const;

private:
    QString carpeta_;
};

ClsIni& ObjIni();
