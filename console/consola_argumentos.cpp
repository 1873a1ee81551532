/*
 * Reads the command-line arguments into an OrdenConsola. Arguments starting with "--" are options:
 * either flags, or options taking a value given attached as "--copy=A" or as the next argument.
 * All other arguments are gathered, in order, into the connection text. Faults go into a Lectura
 * that keeps only the first, the combination and the connection are checked after the loop, and
 * the order carries that fault in errorUso while still naming the chosen command.
 */
#include "console/consola_argumentos.h"

#include "startup/linea_comandos.h"

#include <QRegularExpression>

#include <optional>

namespace {

const QString kPrefijoOpcion = QStringLiteral("--");

// The options as they are read: what was given, and the first fault found.
struct Lectura {
    bool ayuda = false;
    bool version = false;
    bool listar = false;
    bool reemplazar = false;
    bool simular = false;
    std::optional<QString> origen;
    std::optional<QString> nuevo;
    std::optional<QString> exportar;
    std::optional<QString> salida;
    std::optional<QString> importar;
    std::optional<QString> como;
    QStringList conexion;
    QString error;

    // Keeps the first fault, so the message reports the earliest problem met in reading and
    // checking.
    void Falla(const QString& motivo) {
        if (error.isEmpty()) error = motivo;
    }
};

bool EsOpcion(const QString& argumento) {
    return argumento.startsWith(kPrefijoOpcion);
}

// An argument that starts like a connection entry ("@DbName=", "@Usuario =").
bool EsEntradaConexion(const QString& argumento) {
    // Leading spaces, "@", a word, optional spaces and "=": "@Usuario =x" matches, "x@DbName="
    // does not.
    static const QRegularExpression entrada(QStringLiteral("^ *@\\w+ *="));
    return entrada.match(argumento).hasMatch();
}

// Whether the argument after an option can be that option's value.
bool PuedeSerValor(const QString& argumento) {
    // So "--copy --to B" reports that --copy lacks a value instead of taking "--to" as the name.
    // Such a value must be attached, as "--copy=--x".
    return !EsOpcion(argumento) && !EsEntradaConexion(argumento);
}

// Stores the value of --copy or --to; a second value for the same option is
// a fault, since the command could not tell which one was meant.
void GuardarValor(Lectura& lectura, std::optional<QString>& destino, const QString& opcion, const QString& valor) {
    if (destino) {
        lectura.Falla(QStringLiteral("la opción %1 se indicó más de una vez").arg(opcion));
        return;
    }
    destino = valor;
}

// The faults of a set of options that each make sense alone.
void ComprobarCombinacion(Lectura& lectura) {
    // A transfer counts as requested when either of its options appears, so "--output f" alone
    // still counts as an export besides being a fault itself.
    const bool copiar = lectura.origen || lectura.nuevo;
    const bool exportar = lectura.exportar || lectura.salida;
    const bool importar = lectura.importar || lectura.como;
    if (lectura.salida && !lectura.exportar) lectura.Falla(QStringLiteral("--output solo acompaña a --export"));
    if (lectura.como && !lectura.importar) lectura.Falla(QStringLiteral("--as solo acompaña a --import"));
    const int transferencias = int(copiar) + int(exportar) + int(importar);
    const int comandos = int(lectura.listar) + transferencias;
    // With "--list --copy A --to B", transferencias is 1 and comandos is 2, so the --list message
    // is recorded here.
    if (lectura.listar && transferencias > 0)
        lectura.Falla(QStringLiteral("--list no se puede combinar con --copy, --export ni --import"));
    if (transferencias > 1)
        lectura.Falla(QStringLiteral("--copy, --export e --import no se pueden combinar: una sola a la vez"));
    if (lectura.origen && !lectura.nuevo) lectura.Falla(QStringLiteral("--copy necesita --to NUEVO"));
    if (lectura.nuevo && !lectura.origen) lectura.Falla(QStringLiteral("--to necesita --copy ORIGEN"));
    if ((lectura.reemplazar || lectura.simular) && !copiar && !importar)
        lectura.Falla(QStringLiteral("--replace y --dry-run solo acompañan a --copy o a --import"));
    if (comandos == 0)
        lectura.Falla(QStringLiteral("no se indicó qué hacer: --list, --copy, --export, --import, --help o --version"));
}

// The connection text must name a database: an "@DbName" entry, closed by
// ";", with a value that is not blank, read as the start-up will read it.
void ComprobarConexion(Lectura& lectura, const QString& conexion) {
    // Parsed with the start-up's own reader, so an entry the start-up would not take as the
    // database name fails here too.
    if (LeerLineaComandos(conexion).baseDatos.isEmpty())
        lectura.Falla(QStringLiteral("falta la base de datos: una entrada «@DbName=...;» (con su «;» final)"));
}

}  // namespace

// Any argument beginning with "--" asks for the command line; connection entries alone do not.
bool PideLineaComandos(const QStringList& argumentos) {
    for (const QString& argumento : argumentos)
        if (EsOpcion(argumento)) return true;
    return false;
}

OrdenConsola AnalizarArgumentos(const QStringList& argumentos) {
    Lectura lectura;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (!EsOpcion(argumento)) {
            lectura.conexion << argumento;
            continue;
        }
        // Only the first "=" splits, so "--output=a=b" gives the value "a=b". "--copy=" gives an
        // empty value that is still stored.
        const qsizetype igual = argumento.indexOf(QLatin1Char('='));
        const QString opcion = igual < 0 ? argumento : argumento.left(igual);
        const std::optional<QString> valorPegado =
            igual < 0 ? std::nullopt : std::optional<QString>(argumento.mid(igual + 1));

        bool* bandera = nullptr;
        if (opcion == QLatin1String("--help")) bandera = &lectura.ayuda;
        else if (opcion == QLatin1String("--version")) bandera = &lectura.version;
        else if (opcion == QLatin1String("--list")) bandera = &lectura.listar;
        else if (opcion == QLatin1String("--replace")) bandera = &lectura.reemplazar;
        else if (opcion == QLatin1String("--dry-run")) bandera = &lectura.simular;
        if (bandera != nullptr) {
            // The flag is still set after the fault is recorded.
            if (valorPegado) lectura.Falla(QStringLiteral("la opción %1 no lleva valor").arg(opcion));
            *bandera = true;
            continue;
        }

        std::optional<QString>* destino = nullptr;
        if (opcion == QLatin1String("--copy")) destino = &lectura.origen;
        else if (opcion == QLatin1String("--to")) destino = &lectura.nuevo;
        else if (opcion == QLatin1String("--export")) destino = &lectura.exportar;
        else if (opcion == QLatin1String("--output")) destino = &lectura.salida;
        else if (opcion == QLatin1String("--import")) destino = &lectura.importar;
        else if (opcion == QLatin1String("--as")) destino = &lectura.como;
        if (destino == nullptr) {
            // The following argument is not consumed; if it is not an option it ends up in the
            // connection text.
            lectura.Falla(QStringLiteral("opción desconocida: %1").arg(opcion));
            continue;
        }
        if (valorPegado) {
            GuardarValor(lectura, *destino, opcion, *valorPegado);
        } else if (i + 1 < argumentos.size() && PuedeSerValor(argumentos[i + 1])) {
            GuardarValor(lectura, *destino, opcion, argumentos[++i]);
        } else {
            lectura.Falla(QStringLiteral("falta el valor de la opción %1").arg(opcion));
            // Counted as given, so that its partner does not report it missing too.
            if (!*destino) *destino = QString();
        }
    }

    OrdenConsola orden;
    orden.conexion = lectura.conexion.join(QLatin1Char(' '));
    // Help, then version, win over every other option and skip all checks, so "--list --help" only
    // prints the help.
    if (lectura.ayuda) {
        orden.comando = OrdenConsola::Comando::Ayuda;
        return orden;
    }
    if (lectura.version) {
        orden.comando = OrdenConsola::Comando::Version;
        return orden;
    }
    ComprobarCombinacion(lectura);
    ComprobarConexion(lectura, orden.conexion);
    orden.errorUso = lectura.error;
    // The command is chosen even when a fault was found, in this order: list, then copy, export
    // and import.
    orden.comando = lectura.listar     ? OrdenConsola::Comando::Listar
                    : lectura.origen   ? OrdenConsola::Comando::Copiar
                    : lectura.exportar ? OrdenConsola::Comando::Exportar
                    : lectura.importar ? OrdenConsola::Comando::Importar
                                       : OrdenConsola::Comando::Ninguno;
    orden.exportar = lectura.exportar.value_or(QString());
    orden.salida = lectura.salida.value_or(QString());
    orden.importar = lectura.importar.value_or(QString());
    orden.como = lectura.como.value_or(QString());
    orden.origen = lectura.origen.value_or(QString());
    orden.nuevo = lectura.nuevo.value_or(QString());
    orden.reemplazar = lectura.reemplazar;
    orden.simular = lectura.simular;
    return orden;
}
