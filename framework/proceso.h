#pragma once

#include <QString>

// What the program knows of its own process: the folder of the program file
// and the argument text of its command line. main() fills it in; tests may
// put other values in their place.
class ClsProceso {
public:
    virtual ~ClsProceso() = default;

    // Folder of the program file, without a trailing separator.
    virtual QString CarpetaPrograma() const { return carpeta_; }
    // The command line's argument text, without the program's own name.
    virtual QString TextoComando() const { return texto_; }
    // True when an ordinary file exists at `ruta`.
    virtual bool ExisteArchivo(const QString& ruta) const;
    // True when this process can create a file in the folder `carpeta`: it
    // creates one there and removes it, so a read-only disk, an access list
    // or a system that refuses the write all count, whatever the folder's
    // permission bits say.
    virtual bool PuedeEscribirEn(const QString& carpeta) const;
    // The user's own data folder for the program (it may not exist yet):
    // the one given to FijarCarpetaDatosUsuario, else the system's,
    // ~/.local/share/utlinterf on Linux, %LOCALAPPDATA%/utlinterf on Windows;
    // empty when the system gives none.
    virtual QString CarpetaDatosUsuario() const;
    void FijarCarpetaDatosUsuario(const QString& carpeta) { datosUsuario_ = carpeta; }

    void Fijar(const QString& carpeta, const QString& texto) {
        carpeta_ = carpeta;
        texto_ = texto;
    }

private:
    QString carpeta_;
    QString texto_;
    QString datosUsuario_;
};

ClsProceso& Proceso();
