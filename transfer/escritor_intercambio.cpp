/*
 * Streams an interface file as newline-separated compact JSON: a header line, the row lines, then
 * an end line with the rows counted per table. EscribirCabecera must run first, since it fixes the
 * table order, resets the counts and builds each table's row prefix, which EscribirFilaJson then
 * joins to the values. Lines gather in one buffer that Vaciar hands to the device once it reaches
 * a mebibyte, and Terminar writes the rest.
 */
#include "transfer/escritor_intercambio.h"

#include "framework/error_sistema.h"
#include "transfer/claves_intercambio.h"
#include "transfer/valor_intercambio.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

EscritorIntercambio::EscritorIntercambio(QIODevice& salida) : salida_(salida) {
    bufer_.reserve(CapacidadBufer);
}

void EscritorIntercambio::EscribirCabecera(const CabeceraIntercambio& cabecera) {
    QJsonArray tablas;
    tablas_.clear();
    for (const TablaIntercambio& tabla : cabecera.tablas) {
        QJsonArray columnas;
        for (const ColumnaIntercambio& columna : tabla.columnas)
            columnas.append(QJsonObject{{ClaveIntercambio::Nombre, columna.nombre}, {ClaveIntercambio::Tipo, columna.tipo}});
        tablas.append(QJsonObject{{ClaveIntercambio::Nombre, tabla.nombre}, {ClaveIntercambio::Columnas, columnas}});
        tablas_ << tabla.nombre;
    }
    // The counts restart at zero with each header and are indexed like tablas_ and prefijos_.
    filas_.assign(static_cast<std::size_t>(tablas_.size()), 0);
    // A row line is {"t":<table>,"v":[values]}: the part before the values is
    // the same on every row of a table, written by Qt once.
    prefijos_.clear();
    for (const QString& tabla : std::as_const(tablas_)) {
        QByteArray prefijo = QJsonDocument(QJsonObject{{ClaveIntercambio::Tabla, tabla}}).toJson(QJsonDocument::Compact);
        // For table VENTAS, Qt writes {"t":"VENTAS"}; chopping leaves {"t":"VENTAS", and appending
        // ,"v": gives the prefix that the values' array and a closing brace complete.
        prefijo.chop(1);  // the closing brace
        prefijos_.push_back(prefijo + ",\"" + ClaveIntercambio::Valores.toUtf8() + "\":");
    }
    const QJsonObject linea{
        {ClaveIntercambio::Formato, FormatoIntercambio::Nombre},
        {ClaveIntercambio::Version, cabecera.version},
        {ClaveIntercambio::Interface, cabecera.interface},
        {ClaveIntercambio::Motor, cabecera.motor},
        {ClaveIntercambio::Programa, cabecera.programa},
        {ClaveIntercambio::Tablas, tablas},
    };
    EscribirLinea(QJsonDocument(linea).toJson(QJsonDocument::Compact));
}

void EscritorIntercambio::EscribirFila(int tabla, const QVariantList& valores) {
    QJsonArray json;
    for (const QVariant& valor : valores) json.append(ValorAJson(valor));
    EscribirFilaJson(tabla, json);
}

void EscritorIntercambio::EscribirFilaJson(int tabla, const QJsonArray& valores) {
    // `tabla` must be a header index: at() throws otherwise, before any byte is buffered.
    bufer_.append(prefijos_.at(static_cast<std::size_t>(tabla)));
    bufer_.append(QJsonDocument(valores).toJson(QJsonDocument::Compact));
    bufer_.append("}\n", 2);
    ++filas_[static_cast<std::size_t>(tabla)];
    // The buffer can pass the mebibyte by up to one line before it is handed over.
    if (bufer_.size() >= CapacidadBufer) Vaciar();
}

void EscritorIntercambio::Terminar() {
    QJsonObject cuentas;
    for (qsizetype i = 0; i < tablas_.size(); ++i)
        cuentas.insert(tablas_[i], static_cast<qint64>(filas_[static_cast<std::size_t>(i)]));
    EscribirLinea(QJsonDocument(QJsonObject{{ClaveIntercambio::Fin, cuentas}}).toJson(QJsonDocument::Compact));
    Vaciar();
}

void EscritorIntercambio::EscribirLinea(const QByteArray& json) {
    bufer_.append(json);
    bufer_.append('\n');
    if (bufer_.size() >= CapacidadBufer) Vaciar();
}

void EscritorIntercambio::Vaciar() {
    if (bufer_.isEmpty()) return;
    // A short write raises the error with the device's own reason, and the buffer is then left as
    // it was.
    if (salida_.write(bufer_) != bufer_.size())
        throw ErrorSistema(NumeroError::AccesoArchivo,
                           QStringLiteral("No se pudo escribir el archivo de la interface: %1").arg(salida_.errorString()));
    bufer_.resize(0);  // the capacity stays for the next lines
}
