#pragma once

#include <QPointer>
#include <QString>
#include <string_view>

class EnlaceConexion;
class QSqlDatabase;
class QSqlDriver;

// The ODBC connection handle of an open Qt SQL connection over ODBC, or
// null (spelt void*, as ODBC's SQLHDBC is, without its headers).
void* ManejadorOdbc(const QSqlDatabase& base);

// One ODBC statement handle on the connection Qt SQL opened, freed with
// this object, unless the connection was closed first (closing it freed its
// statements along with it).
class SentenciaOdbc {
public:
    // Raises an ErrorSistema, with `sql` as its statement, when the
    // connection is no ODBC connection or refuses a new statement.
    SentenciaOdbc(const QSqlDatabase& base, const QString& sql);
    ~SentenciaOdbc();
    SentenciaOdbc(const SentenciaOdbc&) = delete;
    SentenciaOdbc& operator=(const SentenciaOdbc&) = delete;

    void* Manejador() const { return sentencia_; }
    void* ManejadorConexion() const { return conexion_; }

private:
    QPointer<QSqlDriver> driver_;
    void* conexion_ = nullptr;
    void* sentencia_ = nullptr;
};

// Runs `sql` at once on `sentencia`, an ODBC statement handle, or prepares
// it there. The text goes as UTF-16 and the driver counts it itself, up to
// its closing NUL: MariaDB Connector/ODBC 3.1 miscounts a given length when
// the text holds characters whose UTF-16 units end in the bytes 0xD8-0xDB
// (Ø Ù Ú Û, some CJK), and reads past it. Each returns the driver's answer,
// an SQLRETURN.
short EjecutarTextoOdbc(void* sentencia, const QString& sql);
short PrepararTextoOdbc(void* sentencia, const QString& sql);

// Runs `sql`, a statement that returns no rows, on `conexion`, an ODBC
// connection, with one parameter: `texto`, bound as it is, without a copy.
// `previas`, when not empty, are statements without parameters that go
// first in the same text, each followed by ';'. A refusal raises an
// ErrorSistema with the driver's texts and `sql`, after the connection's
// TrasFallo.
void EjecutarConTexto(const EnlaceConexion& conexion, const QString& sql, std::u16string_view texto,
                      const QString& previas = {});

// The same with `texto` in UTF-8, on a connection whose own text is UTF-8:
// bound as the bytes it is, which the driver passes on unconverted.
void EjecutarConTextoUtf8(const EnlaceConexion& conexion, const QString& sql, std::string_view texto,
                          const QString& previas = {});
