#include "framework/insercion_directa_sqlite.h"

#include "framework/sentencia_sqlite.h"

#include <sqlite3.h>

namespace {

// `valor` as a value of the engine's own, in the storage class it would be
// bound in; the caller frees it.
sqlite3_value* ValorDeMotor(sqlite3* base, const QVariant& valor) {
    SentenciaSqlite eco(base, QStringLiteral("SELECT ?"));
    const int codigo = EnlazarValorSqlite(eco.Manejador(), 1, valor);
    if (codigo != SQLITE_OK) eco.Fallo(codigo);
    eco.Paso();
    sqlite3_value* propio = sqlite3_value_dup(sqlite3_column_value(eco.Manejador(), 0));
    if (propio == nullptr) eco.Fallo(SQLITE_NOMEM);
    return propio;
}

// Binds `tamano` bytes at `datos` as a binary value that the statement
// reads in place; no bytes at all stay an empty value, never a Null.
int EnlazarBinario(sqlite3_stmt* sentencia, int indice, const void* datos, int tamano) {
    if (tamano <= 0) return sqlite3_bind_zeroblob(sentencia, indice, 0);
    return sqlite3_bind_blob64(sentencia, indice, datos, static_cast<sqlite3_uint64>(tamano), SQLITE_STATIC);
}

// Binds a value of the engine's own that outlives the statement's next step,
// text and binary values read in place.
int EnlazarSinCopia(sqlite3_stmt* sentencia, int indice, sqlite3_value* valor) {
    switch (sqlite3_value_type(valor)) {
    case SQLITE_TEXT: {
        const unsigned char* texto = sqlite3_value_text(valor);
        return sqlite3_bind_text64(sentencia, indice, reinterpret_cast<const char*>(texto),
                                   static_cast<sqlite3_uint64>(sqlite3_value_bytes(valor)), SQLITE_STATIC, SQLITE_UTF8);
    }
    case SQLITE_BLOB: {
        const void* datos = sqlite3_value_blob(valor);
        return EnlazarBinario(sentencia, indice, datos, sqlite3_value_bytes(valor));
    }
    default:
        return sqlite3_bind_value(sentencia, indice, valor);
    }
}

}  // namespace

InsercionDirectaSqlite::InsercionDirectaSqlite(sqlite3_stmt* lector, SentenciaSqlite& insercion,
                                               const std::vector<ColumnaDirecta>& valores)
    : lector_(lector), insercion_(insercion) {
    sqlite3* base = sqlite3_db_handle(insercion_.Manejador());
    columnas_.reserve(valores.size());
    for (const ColumnaDirecta& valor : valores) {
        Columna columna{valor.origen, {}, {}};
        if (valor.origen < 0)
            columna.fijo.reset(ValorDeMotor(base, valor.fijo));
        else
            columna.siNulo.reset(ValorDeMotor(base, valor.siNulo));
        columnas_.push_back(std::move(columna));
    }
}

InsercionDirectaSqlite::~InsercionDirectaSqlite() {
    // The insert must not keep pointers to values about to be freed.
    sqlite3_clear_bindings(insercion_.Manejador());
}

void InsercionDirectaSqlite::LiberarValor::operator()(sqlite3_value* valor) const {
    sqlite3_value_free(valor);
}

void InsercionDirectaSqlite::InsertarActual() {
    sqlite3_stmt* destino = insercion_.Manejador();
    insercion_.Reiniciar();
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i) {
        const Columna& columna = columnas_[i];
        int codigo;
        if (columna.fijo) {
            codigo = EnlazarSinCopia(destino, i + 1, columna.fijo.get());
        } else {
            switch (sqlite3_column_type(lector_, columna.origen)) {
            case SQLITE_NULL:
                codigo = EnlazarSinCopia(destino, i + 1, columna.siNulo.get());
                break;
            case SQLITE_TEXT: {
                const unsigned char* texto = sqlite3_column_text(lector_, columna.origen);
                codigo = sqlite3_bind_text64(destino, i + 1, reinterpret_cast<const char*>(texto),
                                             static_cast<sqlite3_uint64>(sqlite3_column_bytes(lector_, columna.origen)),
                                             SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            case SQLITE_BLOB: {
                const void* datos = sqlite3_column_blob(lector_, columna.origen);
                codigo = EnlazarBinario(destino, i + 1, datos, sqlite3_column_bytes(lector_, columna.origen));
                break;
            }
            default:  // numbers: nothing to copy
                codigo = sqlite3_bind_value(destino, i + 1, sqlite3_column_value(lector_, columna.origen));
                break;
            }
        }
        if (codigo != SQLITE_OK) insercion_.Fallo(codigo);
    }
    insercion_.Paso();
    insercion_.Reiniciar();
}
