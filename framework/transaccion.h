#pragma once

#include <QString>

class Conexion;

// The copy's transaction. Begins on construction and rolls back on
// destruction unless Confirmar() succeeded.
//
// A driver may end a transaction behind the program's back: psqlODBC, at
// some rollback levels, rolls everything back at the first failed statement
// and still accepts later statements and the commit; the embedded engine
// does the same after some errors. Where savepoints exist, a marker
// savepoint set right after the beginning tells: Confirmar() releases it
// first, and when it is gone the transaction was lost and
// TransaccionPerdida is raised.
class Transaccion {
public:
    explicit Transaccion(Conexion& conexion);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits; raises TransaccionPerdida when the transaction is gone. Any
    // other refusal leaves the transaction open, and Confirmar can be
    // called again.
    void Confirmar();
    bool Confirmada() const { return confirmada_; }

private:
    Conexion& conexion_;
    bool conMarca_;
    bool marcaLiberada_ = false;
    bool confirmada_ = false;
};

// A savepoint around one operation inside the transaction, so that a failed
// statement can be retried or skipped without losing the rest of the
// transaction (PostgreSQL refuses every later statement of a transaction
// once one has failed). Released by Liberar(); rolled back by Deshacer() or
// by the destructor.
class PuntoGuardado {
public:
    explicit PuntoGuardado(Conexion& conexion);
    ~PuntoGuardado();
    PuntoGuardado(const PuntoGuardado&) = delete;
    PuntoGuardado& operator=(const PuntoGuardado&) = delete;

    void Liberar();
    // Undoes what was done since the savepoint; raises TransaccionPerdida
    // when the savepoint is gone with the transaction.
    void Deshacer();

private:
    Conexion& conexion_;
    bool abierto_ = true;
};
