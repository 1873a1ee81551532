#pragma once

#include "framework/cursor.h"
#include "framework/perfil_odbc.h"

#include <memory>

class EnlaceConexion;

// A cursor that reads an ODBC data source through the ODBC interface itself,
// on the connection Qt SQL opened, a block of rows per fetch: the driver
// writes each column of the block into one buffer bound to it, and values
// longer than their place in the buffer are read again whole. Names and
// types are those Qt's driver gives for the same query; values are exactly
// what the database holds: numbers of the NUMERIC, DECIMAL and
// floating-point types as the exact text the database sends, fixed-length
// text as the database hands it over, TIME without fractions of a second,
// TIMESTAMP to the millisecond (or dates and times as the database's text,
// where the driver's profile says so), empty binary as an empty (not Null)
// byte array, a Null as a Null of the column's type.
//
// Other statements may stay open on the same connection while it reads, as
// far as the driver allows several (psqlODBC in cursor mode and MariaDB's
// connector do).
class CursorOdbc : public Cursor {
public:
    // Rows the driver hands over per fetch, when it can give several.
    static constexpr int FilasPorBloque = 100;

    // True when `conexion` is a Qt SQL connection over ODBC whose handle is
    // at hand.
    static bool Admite(const EnlaceConexion& conexion);

    // The profile of the connection's driver as far as the connection
    // itself can tell: PostgreSQL's, or the generic one.
    static PerfilOdbc PerfilDe(const EnlaceConexion& conexion);

    // Runs `sql` with the bound `parametros`, values handed over as
    // `perfil` says; a refusal raises an ErrorSistema with the driver's
    // texts, after the connection's TrasFallo.
    CursorOdbc(const EnlaceConexion& conexion, const QString& sql, const QVariantList& parametros, PerfilOdbc perfil);
    // The same with the profile PerfilDe gives.
    CursorOdbc(const EnlaceConexion& conexion, const QString& sql, const QVariantList& parametros);
    ~CursorOdbc() override;
    CursorOdbc(const CursorOdbc&) = delete;
    CursorOdbc& operator=(const CursorOdbc&) = delete;

    // Rows the driver hands over at most per fetch.
    int FilasPorLectura() const;
    // Rows fetched again, each as the first of its block, since the driver
    // reads a long value from a block's first row only.
    int FilasTraidasDeNuevo() const;

    bool Siguiente() override;
    int Columnas() const override;
    QString Nombre(int columna) const override;
    QMetaType Tipo(int columna) const override;
    QVariant Valor(int columna) const override;

private:
    // The statement, its bound parameters, columns and block.
    struct Estado;

    [[noreturn]] void Fallo();

    const EnlaceConexion& conexion_;
    QString sql_;
    std::unique_ptr<Estado> estado_;
};
