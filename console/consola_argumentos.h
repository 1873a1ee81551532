#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, read from the program's arguments.
struct OrdenConsola {
    enum class Comando { Ninguno, Ayuda, Version, Listar, Copiar, Exportar, Importar };

    Comando comando = Comando::Ninguno;
    QString origen;           // --copy: the interface copied, as given
    QString nuevo;            // --to: the name of the copy, as given
    QString exportar;         // --export: the interface written to a file, as given
    QString salida;           // --output: the file it is written to ("-" or empty: standard output)
    QString importar;         // --import: the file read ("-": standard input)
    QString como;             // --as: the name it is written under (empty: the file's)
    bool reemplazar = false;  // --replace
    bool simular = false;     // --dry-run
    // Every argument that is neither an option nor an option's value, joined
    // with single spaces: the connection entries ("@DbName=...;" and the rest).
    QString conexion;
    // Why the arguments are not a valid command; empty when they are. A
    // request for help or for the version is always valid, whatever else
    // stands beside it; help wins when both are asked.
    QString errorUso;

    bool Valida() const { return errorUso.isEmpty(); }
};

// True when the arguments (the program's name left out) ask for the command
// line rather than the dialog: one of them starts with "--".
bool PideLineaComandos(const QStringList& argumentos);

// Reads the arguments (the program's name left out). Options and connection
// entries may come in any order. A value follows its option as the next
// argument or after "=" ("--copy=NAME"). A next argument that starts with
// "--" or like a connection entry ("@Key=") is not taken as a value: such a
// name is given after "=".
OrdenConsola AnalizarArgumentos(const QStringList& argumentos);
