#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QtGlobal>
#include <cstddef>
#include <vector>

class Cursor;

// The current row of a reader of the embedded engine appended to `fila`,
// value by value, straight from the statement: the same JSON values that
// ValorAJson makes of the reader's Valor, without the QVariant between
// them. Returns false, with `fila` untouched, when `lector` is not such a
// reader.
bool FilaSqliteAJson(const Cursor* lector, QJsonArray& fila);

// Rows of the embedded engine copied out of their statement as they are
// stored (storage class, number, or the bytes of a text or a blob), to be
// turned into JSON values later, on another thread if need be: copying is
// cheap, and the JSON values are what costs.
class FilasSqlite {
public:
    // Appends the reader's current row. False, with nothing appended, when
    // `lector` is not a reader of the embedded engine.
    bool Copiar(const Cursor* lector);

    std::size_t Filas() const { return columnas_ == 0 ? 0 : valores_.size() / columnas_; }
    // Row `fila` as FilaSqliteAJson would have made it from the statement.
    QJsonArray Json(std::size_t fila) const;
    // Empties the rows and keeps the memory for the next ones.
    void Vaciar();

private:
    struct Valor {
        int clase;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        qint64 entero;
        double real;
        qsizetype desde;  // text or blob: its bytes in bytes_
        qsizetype largo;
    };
    std::size_t columnas_ = 0;
    std::vector<Valor> valores_;
    QByteArray bytes_;
};
