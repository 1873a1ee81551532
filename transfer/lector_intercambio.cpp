/*
 * Reads an interface file line by line from a QIODevice and checks each line against the format,
 * raising ArchivoNoValido with the line's number on any fault. The constructor reads the header at
 * once. Siguiente then yields one row at a time until the end marker, whose counts LeerFin
 * compares with the rows seen, and after which no line may follow. Every line is read into one
 * buffer of limite+1 bytes, and its QByteArray aliases that buffer, so it is valid only until the
 * next read.
 */
#include "transfer/lector_intercambio.h"

#include "copy/tablas_interface.h"
#include "transfer/archivo_no_valido.h"
#include "transfer/claves_intercambio.h"
#include "transfer/valor_intercambio.h"

#include <QFileDevice>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUtf8StringView>

namespace {

// The interface table named `nombre` (without regard to case), or -1.
int IndiceTabla(const QString& nombre) {
    // Callers trim the name; case is ignored, so "TABLA" and "tabla" find the same table.
    for (std::size_t i = 0; i < TablasInterface().size(); ++i)
        if (TablasInterface()[i].tabla.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

LectorIntercambio::LectorIntercambio(QIODevice& entrada, qint64 limite)
    : entrada_(entrada), limite_(limite), memoria_(new char[static_cast<std::size_t>(limite) + 1]) {
    // The header is read here, so no reader exists without a checked header.
    LeerCabecera();
}

LectorIntercambio::~LectorIntercambio() = default;

void LectorIntercambio::Fallar(const QString& motivo) const {
    throw ArchivoNoValido(motivo, linea_);
}

bool LectorIntercambio::LeerLinea(QByteArray& linea) {
    // Returns -1 or 0 at the end of data, or on a device error.
    const qint64 leidos = entrada_.readLine(memoria_.get(), limite_ + 1);
    if (leidos <= 0) {
        // On a file, a read error is told apart from the end of data and given the number of the
        // line it could not read.
        const auto* archivo = qobject_cast<const QFileDevice*>(&entrada_);
        if (archivo != nullptr && archivo->error() != QFileDevice::NoError)
            throw ArchivoNoValido(QStringLiteral("no se pudo leer el archivo: %1").arg(archivo->errorString()), linea_ + 1);
        return false;
    }
    ++linea_;
    qint64 largo = leidos;
    // Example with a limit of 8: "abcdefg\n" is 8 bytes ending in a newline and is taken;
    // "abcdefgh\n" fills 8 bytes with no newline and is refused. A last line shorter than the
    // limit needs no newline.
    if (memoria_[largo - 1] == '\n') {
        --largo;
    } else if (leidos >= limite_) {
        Fallar(QStringLiteral("la línea pasa del máximo de %1 bytes").arg(limite_));
    }
    // CRLF endings are accepted by dropping the carriage return after the newline.
    if (largo > 0 && memoria_[largo - 1] == '\r') --largo;
    // No copy is made: the array aliases memoria_ and is overwritten by the next LeerLinea, so
    // each line is parsed before the next one is read.
    linea = QByteArray::fromRawData(memoria_.get(), largo);
    if (!QUtf8StringView(linea.constData(), linea.size()).isValidUtf8()) Fallar(QStringLiteral("la línea no es texto UTF-8 válido"));
    return true;
}

namespace {

QJsonObject ObjetoDeLinea(const QByteArray& linea, qint64 numero) {
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(linea, &error);
    if (error.error != QJsonParseError::NoError)
        throw ArchivoNoValido(QStringLiteral("la línea no es JSON (%1)").arg(error.errorString()), numero);
    if (!documento.isObject()) throw ArchivoNoValido(QStringLiteral("la línea no es un objeto JSON"), numero);
    return documento.object();
}

}  // namespace

void LectorIntercambio::LeerCabecera() {
    QByteArray linea;
    if (!LeerLinea(linea)) throw ArchivoNoValido(QStringLiteral("el archivo está vacío"));
    const QJsonObject cabecera = ObjetoDeLinea(linea, linea_);
    if (cabecera.value(ClaveIntercambio::Formato).toString() != FormatoIntercambio::Nombre)
        Fallar(QStringLiteral("no es un archivo de interface (falta \"%1\": \"%2\")")
                   .arg(ClaveIntercambio::Formato, FormatoIntercambio::Nombre));
    const QJsonValue version = cabecera.value(ClaveIntercambio::Version);
    // toInteger gives -1 for a number with a fraction, so 1.5 fails like 0; a string "1" fails the
    // isDouble test.
    const qint64 numero = version.toInteger(-1);
    if (!version.isDouble() || numero < 1) Fallar(QStringLiteral("la versión del formato no es válida"));
    if (numero > FormatoIntercambio::Version)
        Fallar(QStringLiteral("el archivo es de la versión %1 del formato, posterior a la que lee este programa (%2); "
                              "impórtelo con una versión más nueva de utlinterf")
                   .arg(numero)
                   .arg(FormatoIntercambio::Version));
    cabecera_.version = static_cast<int>(numero);
    const QJsonValue interface = cabecera.value(ClaveIntercambio::Interface);
    if (!interface.isString()) Fallar(QStringLiteral("la cabecera no dice el nombre de la interface"));
    cabecera_.interface = interface.toString();
    // Engine and program are optional and become empty when missing.
    cabecera_.motor = cabecera.value(ClaveIntercambio::Motor).toString();
    cabecera_.programa = cabecera.value(ClaveIntercambio::Programa).toString();

    const QJsonValue tablas = cabecera.value(ClaveIntercambio::Tablas);
    if (!tablas.isArray()) Fallar(QStringLiteral("la cabecera no tiene la lista de tablas"));
    // An entry that is not an object becomes an empty object, and then fails as an unknown table.
    for (const QJsonValue& valor : tablas.toArray()) {
        const QJsonObject objeto = valor.toObject();
        const QString nombre = objeto.value(ClaveIntercambio::Nombre).toString();
        // The name is matched trimmed and without case, then stored in the interface's own
        // spelling (below), so later lookups compare exact names.
        const int indice = IndiceTabla(nombre.trimmed());
        if (indice < 0) Fallar(QStringLiteral("tabla desconocida: «%1»").arg(nombre));
        // Duplicates are found by interface index, so " Tabla" and "tabla" count as the same
        // table.
        for (std::size_t otra : tablaInterface_)
            if (otra == static_cast<std::size_t>(indice)) Fallar(QStringLiteral("la tabla %1 figura dos veces").arg(nombre));
        TablaIntercambio tabla;
        tabla.nombre = TablasInterface()[static_cast<std::size_t>(indice)].tabla;
        const QJsonValue columnas = objeto.value(ClaveIntercambio::Columnas);
        if (!columnas.isArray()) Fallar(QStringLiteral("la tabla %1 no tiene la lista de columnas").arg(tabla.nombre));
        for (const QJsonValue& columna : columnas.toArray()) {
            const QJsonValue nombreColumna = columna.toObject().value(ClaveIntercambio::Nombre);
            // Column names are compared trimmed and without case, but kept as written.
            const QString limpio = nombreColumna.toString().trimmed();
            if (!nombreColumna.isString() || limpio.isEmpty())
                Fallar(QStringLiteral("una columna de la tabla %1 no tiene nombre").arg(tabla.nombre));
            for (const ColumnaIntercambio& anterior : tabla.columnas)
                if (anterior.nombre.trimmed().compare(limpio, Qt::CaseInsensitive) == 0)
                    Fallar(QStringLiteral("la columna «%1» de la tabla %2 figura dos veces").arg(limpio, tabla.nombre));
            // The type is optional and becomes empty when missing.
            tabla.columnas.append({nombreColumna.toString(), columna.toObject().value(ClaveIntercambio::Tipo).toString()});
        }
        cabecera_.tablas.append(std::move(tabla));
        tablaInterface_.push_back(static_cast<std::size_t>(indice));
    }
    // One row counter per header table, in header order, indexed by tabla_.
    filas_.assign(tablaInterface_.size(), 0);
}

bool LectorIntercambio::Siguiente() {
    // After the end marker, nothing more is read.
    if (terminado_) return false;
    QByteArray linea;
    // Running out of lines before the end marker means the file was cut short.
    if (!LeerLinea(linea))
        throw ArchivoNoValido(QStringLiteral("el archivo está incompleto: termina en la línea %1 sin la marca de fin "
                                             "(\"%2\"); puede haberse cortado")
                                  .arg(linea_)
                                  .arg(ClaveIntercambio::Fin));
    const QJsonObject objeto = ObjetoDeLinea(linea, linea_);
    // Any object with the end key is taken as the end marker; LeerFin then requires that key to
    // stand alone.
    if (objeto.contains(ClaveIntercambio::Fin)) {
        LeerFin(objeto);
        return false;
    }
    const QJsonValue nombre = objeto.value(ClaveIntercambio::Tabla);
    const QJsonValue valores = objeto.value(ClaveIntercambio::Valores);
    // A row has exactly the two keys, so an extra key refuses it.
    if (!nombre.isString() || !valores.isArray() || objeto.size() != 2)
        Fallar(QStringLiteral("la línea no es ni una fila ({\"%1\": tabla, \"%2\": [valores]}) ni la marca de fin")
                   .arg(ClaveIntercambio::Tabla, ClaveIntercambio::Valores));
    // Rows come grouped by table: the name of the row before is looked up
    // again only when it changes.
    const QString nombreFila = nombre.toString();
    // Header names are unique, so at most one header table matches; a new search happens only when
    // the name differs from the previous row's.
    if (tablaFila_ < 0 || nombreFila != nombreFila_) {
        tablaFila_ = -1;
        const QString limpio = nombreFila.trimmed();
        for (qsizetype i = 0; i < cabecera_.tablas.size(); ++i)
            if (cabecera_.tablas[i].nombre.compare(limpio, Qt::CaseInsensitive) == 0) tablaFila_ = static_cast<int>(i);
        nombreFila_ = nombreFila;
    }
    tabla_ = tablaFila_;
    if (tabla_ < 0) Fallar(QStringLiteral("la fila es de una tabla que la cabecera no lista: «%1»").arg(nombre.toString()));
    const TablaIntercambio& tabla = cabecera_.tablas[tabla_];
    const int interface = static_cast<int>(TablaInterface());
    // Rows follow the interface's table order, not the header's: for example, interface tables 0,
    // 0, 2 are accepted, while 2 then 0 is refused.
    if (interface < ultimaInterface_)
        Fallar(QStringLiteral("la fila de %1 viene después de filas de %2: las tablas van en su orden")
                   .arg(tabla.nombre, TablasInterface()[static_cast<std::size_t>(ultimaInterface_)].tabla));
    ultimaInterface_ = interface;
    // A header table takes at most one row in the whole file.
    if (TablasInterface()[TablaInterface()].esCabecera && filas_[static_cast<std::size_t>(tabla_)] > 0)
        Fallar(QStringLiteral("el archivo tiene más de una fila de %1").arg(tabla.nombre));

    const QJsonArray lista = valores.toArray();
    // Each row must have exactly as many values as the header lists columns for its table.
    if (lista.size() != tabla.columnas.size())
        Fallar(QStringLiteral("la fila de %1 tiene %2 valores y la tabla %3 columnas")
                   .arg(tabla.nombre)
                   .arg(lista.size())
                   .arg(tabla.columnas.size()));
    // The list is reused from row to row; its memory is kept.
    valores_.clear();
    valores_.reserve(lista.size());
    qsizetype i = 0;
    for (auto it = lista.constBegin(); it != lista.constEnd(); ++it, ++i) {
        QString error;
        // A value JsonAValor cannot take refuses the row, naming the column.
        QVariant valor = JsonAValor(*it, error);
        if (!error.isEmpty())
            Fallar(QStringLiteral("columna %1 de %2: %3").arg(tabla.columnas[i].nombre, tabla.nombre, error));
        valores_.append(std::move(valor));
    }
    // Counted only after every value has been taken.
    ++filas_[static_cast<std::size_t>(tabla_)];
    return true;
}

void LectorIntercambio::LeerFin(const QJsonObject& objeto) {
    const QJsonValue fin = objeto.value(ClaveIntercambio::Fin);
    // The marker must be an object and the only key on its line.
    if (!fin.isObject() || objeto.size() != 1)
        Fallar(QStringLiteral("la marca de fin no es {\"%1\": {tabla: filas, ...}}").arg(ClaveIntercambio::Fin));
    const QJsonObject cuentas = fin.toObject();
    // Every counted name must be a listed table.
    for (auto it = cuentas.begin(); it != cuentas.end(); ++it) {
        bool listada = false;
        for (const TablaIntercambio& tabla : cabecera_.tablas)
            listada = listada || tabla.nombre.compare(it.key().trimmed(), Qt::CaseInsensitive) == 0;
        if (!listada) Fallar(QStringLiteral("la marca de fin cuenta una tabla que la cabecera no lista: «%1»").arg(it.key()));
    }
    // Every listed table needs a count, 0 included for a table with no rows; if two keys differ
    // only in spaces or case, the last one wins.
    for (qsizetype i = 0; i < cabecera_.tablas.size(); ++i) {
        const QString& nombre = cabecera_.tablas[i].nombre;
        QJsonValue cuenta;
        for (auto it = cuentas.begin(); it != cuentas.end(); ++it)
            if (nombre.compare(it.key().trimmed(), Qt::CaseInsensitive) == 0) cuenta = it.value();
        const long long leidas = filas_[static_cast<std::size_t>(i)];
        // A missing or non-numeric count shows as "?" in the message.
        if (!cuenta.isDouble() || cuenta.toInteger(-1) != leidas)
            Fallar(QStringLiteral("la marca de fin dice %1 filas de %2 y el archivo tiene %3")
                       .arg(cuenta.isDouble() ? QString::number(cuenta.toInteger(-1)) : QStringLiteral("?"), nombre)
                       .arg(leidas));
    }
    QByteArray resto;
    const qint64 lineaFin = linea_;
    // Anything after the marker refuses the file, even an empty line, since "\n" alone reads as
    // one byte.
    if (LeerLinea(resto)) {
        linea_ = lineaFin + 1;
        Fallar(QStringLiteral("hay más líneas después de la marca de fin"));
    }
    // Once finished, there is no current row: tabla_ is -1 and no values are left.
    terminado_ = true;
    tabla_ = -1;
    valores_.clear();
}
