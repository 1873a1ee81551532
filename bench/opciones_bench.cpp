/*
 * Turns the benchmark's command line into an OpcionesBench, starting from the struct's defaults
 * and overwriting each field an option names. Every option takes exactly one following value: a
 * comma list of non-negative integers, an on/off word or engine names. The first option or value
 * it cannot accept stops the reading with a message.
 */
#include "bench/opciones_bench.h"

namespace {

// Fills `valores` from a comma list, skipping empty pieces, so "10,,20" gives 10 and 20. A piece
// that is not an integer or is negative returns false, and so does a list with no numbers at all.
bool LeerEnteros(const QString& texto, std::vector<long long>& valores) {
    valores.clear();
    for (const QString& parte : texto.split(u',', Qt::SkipEmptyParts)) {
        bool valido = false;
        const long long valor = parte.toLongLong(&valido);
        if (!valido || valor < 0) return false;
        valores.push_back(valor);
    }
    return !valores.empty();
}

}  // namespace

std::optional<OpcionesBench> OpcionesBench::Leer(const QStringList& argumentos, QString& error) {
    OpcionesBench opciones;
    // Index 0 is the program's path, so reading starts at 1; a repeated option overwrites the
    // earlier value.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& nombre = argumentos[i];
        if (i + 1 >= argumentos.size()) {
            error = QStringLiteral("%1 needs a value").arg(nombre);
            return std::nullopt;
        }
        const QString valor = argumentos[++i];
        std::vector<long long> numeros;
        // A known option whose value is rejected falls through to the final error, so "--rounds 0"
        // or "--list 1,2" is reported as a bad value.
        if (nombre == QLatin1String("--rows") && LeerEnteros(valor, numeros)) {
            opciones.tamanos = numeros;
        } else if (nombre == QLatin1String("--rounds") && LeerEnteros(valor, numeros) && numeros.size() == 1 &&
                   numeros[0] > 0) {
            opciones.rondas = static_cast<int>(numeros[0]);
        } else if (nombre == QLatin1String("--list") && LeerEnteros(valor, numeros) && numeros.size() == 1) {
            opciones.cabecerasLista = numeros[0];
        } else if (nombre == QLatin1String("--distance") &&
                   (valor == QLatin1String("on") || valor == QLatin1String("off"))) {
            opciones.distancia = valor == QLatin1String("on");
        } else if (nombre == QLatin1String("--engines")) {
            opciones.motores.clear();
            for (const QString& parte : valor.split(u',', Qt::SkipEmptyParts)) {
                const std::optional<MotorBench> motor = MotorDeNombre(parte);
                if (!motor) {
                    error = QStringLiteral("unknown engine %1 (sqlite, postgres, mariadb)").arg(parte);
                    return std::nullopt;
                }
                opciones.motores.push_back(*motor);
            }
        } else {
            error = QStringLiteral("unknown argument or bad value: %1 %2").arg(nombre, valor);
            return std::nullopt;
        }
    }
    return opciones;
}
