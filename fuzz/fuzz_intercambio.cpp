// libFuzzer target: the interface-file reader with any bytes as the file.
// A file it takes whole must survive being written again and read back:
// the same header and the same rows, value for value. A refusal must be the
// reader's own (ArchivoNoValido); anything else, a crash or a sanitizer
// report ends the run. A small line limit lets the fuzzer reach it.

#include "transfer/archivo_no_valido.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/lector_intercambio.h"
#include "transfer/valor_intercambio.h"

#include <QBuffer>
#include <QJsonValue>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr qint64 kLimite = 4096;

struct Fila {
    int tabla;
    QVariantList valores;
};

struct Lectura {
    CabeceraIntercambio cabecera;
    std::vector<Fila> filas;
};

// The file's content, or nothing when the reader refuses it.
bool Leer(const QByteArray& datos, Lectura& lectura) {
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    try {
        LectorIntercambio lector(buffer, kLimite);
        lectura.cabecera = lector.Cabecera();
        while (lector.Siguiente()) lectura.filas.push_back({lector.Tabla(), lector.Valores()});
        if (!lector.Terminado()) std::abort();
        return true;
    } catch (const ArchivoNoValido& error) {
        if (error.Motivo().isEmpty()) std::abort();
        return false;
    }
}

QByteArray Escribir(const Lectura& lectura) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EscritorIntercambio escritor(buffer);
    escritor.EscribirCabecera(lectura.cabecera);
    for (const Fila& fila : lectura.filas) escritor.EscribirFila(fila.tabla, fila.valores);
    escritor.Terminar();
    return buffer.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    Lectura primera;
    if (!Leer(QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano)), primera)) return 0;

    const QByteArray escrito = Escribir(primera);
    Lectura segunda;
    // Rows near the limit may grow when written again (a value in its
    // canonical form); only a file that still fits must read back.
    if (!Leer(escrito, segunda)) {
        for (const QByteArray& linea : escrito.split('\n'))
            if (linea.size() >= kLimite) return 0;
        std::abort();
    }
    if (segunda.cabecera.interface != primera.cabecera.interface) std::abort();
    if (segunda.cabecera.tablas.size() != primera.cabecera.tablas.size()) std::abort();
    if (segunda.filas.size() != primera.filas.size()) std::abort();
    for (std::size_t i = 0; i < primera.filas.size(); ++i) {
        const Fila& a = primera.filas[i];
        const Fila& b = segunda.filas[i];
        if (a.tabla != b.tabla || a.valores.size() != b.valores.size()) std::abort();
        for (qsizetype c = 0; c < a.valores.size(); ++c)
            if (ValorAJson(a.valores[c]) != ValorAJson(b.valores[c])) std::abort();
    }
    return 0;
}
