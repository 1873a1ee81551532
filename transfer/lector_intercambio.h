#pragma once

#include "transfer/formato_intercambio.h"

#include <QVariantList>
#include <array>
#include <memory>

class QIODevice;
class QJsonObject;

// Reads an interface file line by line: the header when it is built, then
// one row per call of Siguiente(). Only the current line is held, and a line
// longer than `limite` bytes is refused as soon as that many bytes have come,
// without reading it whole. Every fault raises ArchivoNoValido with its line:
// a file that is not the format or of a later version, a line that is not
// UTF-8 or not JSON, an unknown or repeated table or column, a row of the
// wrong size or out of the tables' order, a second header row, a missing or
// wrong end marker, anything after it.
class LectorIntercambio {
public:
    explicit LectorIntercambio(QIODevice& entrada, qint64 limite = FormatoIntercambio::LongitudMaximaLinea);
    ~LectorIntercambio();
    LectorIntercambio(const LectorIntercambio&) = delete;
    LectorIntercambio& operator=(const LectorIntercambio&) = delete;

    // The header. Its tables carry the names of the interface tables as the
    // program writes them, whatever their case in the file.
    const CabeceraIntercambio& Cabecera() const { return cabecera_; }

    // Moves to the next row. Returns false once the end marker has been read
    // and its counts agree with the rows read: the file was complete.
    bool Siguiente();

    // The current row: its table (an index into Cabecera().tablas, and the
    // interface table's own index, 0 for the header), its values, its line.
    int Tabla() const { return tabla_; }
    std::size_t TablaInterface() const { return tablaInterface_[static_cast<std::size_t>(tabla_)]; }
    const QVariantList& Valores() const { return valores_; }
    // The current row's values taken away, for a reader that keeps them.
    QVariantList TomarValores() { return std::move(valores_); }
    qint64 Linea() const { return linea_; }
    bool Terminado() const { return terminado_; }

private:
    // The next line without its end of line; false at the end of the input.
    bool LeerLinea(QByteArray& linea);
    void LeerCabecera();
    void LeerFin(const QJsonObject& objeto);
    [[noreturn]] void Fallar(const QString& motivo) const;

    QIODevice& entrada_;
    qint64 limite_;
    std::unique_ptr<char[]> memoria_;
    CabeceraIntercambio cabecera_;
    std::vector<std::size_t> tablaInterface_;  // per table of the header
    std::vector<long long> filas_;              // rows read per table of the header
    int tabla_ = -1;
    QString nombreFila_;  // the table name of the last row, as the file writes it
    int tablaFila_ = -1;  // its table, -1 when none
    int ultimaInterface_ = -1;  // the interface table of the last row, for the order
    QVariantList valores_;
    qint64 linea_ = 0;
    bool terminado_ = false;
};
