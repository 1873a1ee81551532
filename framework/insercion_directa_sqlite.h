#pragma once

#include "framework/insercion.h"

#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;
class SentenciaSqlite;

// Rows stored from the current row of a reader of the same database: each
// value goes from the reader's statement to the prepared insert as the
// engine holds it (storage class, bytes of text and binary values), so a
// row costs one step of each statement and nothing in between. Only a Null
// and the columns of fixed value take one of the values given at opening,
// which are turned into the engine's own values once.
//
// Text and binary values are bound where they lie, not copied: the reader's
// until it moves on, which is after the insert's step; bindings left behind
// are replaced by the next row's before the insert runs again.
class InsercionDirectaSqlite : public InsercionDirecta {
public:
    // `insercion` inserts the columns in the order of `valores`; both
    // statements must outlive this object.
    InsercionDirectaSqlite(sqlite3_stmt* lector, SentenciaSqlite& insercion, const std::vector<ColumnaDirecta>& valores);
    ~InsercionDirectaSqlite() override;
    InsercionDirectaSqlite(const InsercionDirectaSqlite&) = delete;
    InsercionDirectaSqlite& operator=(const InsercionDirectaSqlite&) = delete;

    void InsertarActual() override;

private:
    struct LiberarValor {
        void operator()(sqlite3_value* valor) const;
    };
    using ValorPropio = std::unique_ptr<sqlite3_value, LiberarValor>;
    struct Columna {
        int origen;
        ValorPropio fijo;    // null when the column has a reader's column
        ValorPropio siNulo;  // null when the column has no reader's column
    };

    sqlite3_stmt* lector_;
    SentenciaSqlite& insercion_;
    std::vector<Columna> columnas_;
};
