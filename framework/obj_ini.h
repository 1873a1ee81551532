#pragma once

#include <QString>

// The suite's settings-file reader.
class ClsIni {
public:
    virtual ~ClsIni() = default;

    // The value of `clave` in section `seccion` of the settings file `archivo`,
    // or `defecto` when the file, the section or the key is missing. Section
    // and key names are compared without regard to case. A bare file name is
    // looked for in the settings folder and, when no file of that name is
    // there, in the system's configuration folder; a file that is there but
    // cannot be read gives the defaults (the operator is told), it does not
    // send the lookup elsewhere.
    virtual QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                            const QString& defecto);

    // Folder in which bare file names are looked for; by default the program's folder.
    void FijarCarpeta(const QString& carpeta) { carpeta_ = carpeta; }
    QString Carpeta() const;

    // Folder in which a bare file name missing from Carpeta() is looked for;
    // by default the system's configuration folder for the program
    // (/etc/utlinterf on Linux). An empty folder given here means the default.
    void FijarCarpetaSistema(const QString& carpeta) { carpetaSistema_ = carpeta; }
    QString CarpetaSistema() const;

    // The path at which LeerIni reads the file `archivo`: as given when it
    // names a folder; else the file of that name (in any letter case) in
    // Carpeta(), or in CarpetaSistema() when Carpeta() has none; else the
    // path in Carpeta(), where nothing is found.
    QString Ubicar(const QString& archivo) const;

private:
    QString carpeta_;
    QString carpetaSistema_;
};

ClsIni& ObjIni();
