#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the embedded engine, finalized with this object
// on every way out, a failed binding or step included.
class SentenciaSqlite {
public:
    // Prepares `sql`; a refusal raises an ErrorSistema with the engine's reason.
    SentenciaSqlite(sqlite3* base, const QString& sql);
    ~SentenciaSqlite();
    SentenciaSqlite(SentenciaSqlite&& otra) noexcept;
    SentenciaSqlite& operator=(SentenciaSqlite&& otra) noexcept;
    SentenciaSqlite(const SentenciaSqlite&) = delete;
    SentenciaSqlite& operator=(const SentenciaSqlite&) = delete;

    sqlite3_stmt* Manejador() const { return sentencia_; }

    // Binds `valores` to the parameters, from the first, keeping each
    // value's storage class; raises an ErrorSistema on a refusal.
    void Enlazar(const QVariantList& valores);

    // Runs the statement one step: true on a row, false once it is done;
    // raises an ErrorSistema on a failure.
    bool Paso();

    // Makes the statement ready to run again (its bindings stay).
    void Reiniciar();

    [[noreturn]] void Fallo(int codigo) const;

private:
    sqlite3* base_;
    sqlite3_stmt* sentencia_ = nullptr;
    QString sql_;
};

// Binds `valor` to the parameter `indice` (1-based) of a prepared statement
// of the embedded engine, keeping its storage class; returns the engine's code.
int EnlazarValorSqlite(sqlite3_stmt* sentencia, int indice, const QVariant& valor);
