#pragma once

#include "framework/cursor.h"

#include <memory>

class Conexion;

// A cursor that reads an ODBC data source through the ODBC interface itself,
// on the connection Qt SQL opened, a block of rows per fetch: the driver
// writes each column of the block into one buffer bound to it, and values
// longer than their place in the buffer are read again whole. Names, types
// and values are those CursorQt gives for the same query: numbers of the
// NUMERIC, DECIMAL and floating-point types as the exact text the database
// sends, fixed-length text with its padding, TIME without fractions of a
// second, TIMESTAMP to the millisecond, empty binary as an empty (not Null)
// byte array, a Null as a Null of the column's type.
//
// Other statements may stay open on the same connection while it reads, as
// far as the driver allows several (psqlODBC in cursor mode does).
class CursorOdbc : public Cursor {
public:
    // Rows the driver hands over per fetch, when it can give several.
    static constexpr int FilasPorBloque = 100;

    // True when `conexion` is a Qt SQL connection over ODBC whose handle is
    // at hand.
    static bool Admite(const Conexion& conexion);

    // Runs `sql` with the bound `parametros`; a refusal raises an ErrorSistema
    // with the driver's texts, after Conexion::TrasFallo.
    CursorOdbc(const Conexion& conexion, const QString& sql, const QVariantList& parametros);
    ~CursorOdbc() override;
    CursorOdbc(const CursorOdbc&) = delete;
    CursorOdbc& operator=(const CursorOdbc&) = delete;

    bool Siguiente() override;
    int Columnas() const override;
    QString Nombre(int columna) const override;
    QMetaType Tipo(int columna) const override;
    QVariant Valor(int columna) const override;

private:
    // The statement, its bound buffers and the current block, in the ODBC
    // interface's own types.
    struct Estado;

    void EnlazarParametros(const QVariantList& parametros);
    void DescribirColumnas();
    // True for a column of the database's plain text types, whose UTF-8
    // bytes the driver hands over as they are.
    bool EsTextoLlano(int columna) const;
    void EnlazarColumnas();
    // Reads whole the current row's values that did not fit their buffers.
    void LeerValoresLargos();
    QVariant LeerTextoEntero(int columna, long long bytesPrevistos);
    QVariant LeerBinarioEntero(int columna, long long bytesPrevistos);
    [[noreturn]] void Fallo();

    const Conexion& conexion_;
    QString sql_;
    std::unique_ptr<Estado> estado_;
};
