#pragma once

#include <QString>
#include <exception>

// Run-time error numbers of the suite's platform that this program raises.
namespace NumeroError {
constexpr int LlamadaNoValida = 5;           // invalid procedure call or argument
constexpr int Desbordamiento = 6;            // overflow
constexpr int ArchivoNoEncontrado = 53;      // file not found
constexpr int AccesoArchivo = 75;            // path/file access error
constexpr int ElementoNoEncontrado = 3265;   // no column of that name in the row
constexpr int BaseDatos = -2147467259;       // the database or its driver refused
}  // namespace NumeroError

// The one error type of the program: an error number, its text, and, for
// database errors, the statement that failed. Thrown by the framework and the
// procedures; caught only by the trap styles in trampas.h.
class ErrorSistema : public std::exception {
public:
    ErrorSistema(int numero, QString descripcion, QString sentencia = {});

    int Numero() const noexcept { return numero_; }
    const QString& Descripcion() const noexcept { return descripcion_; }
    const QString& Sentencia() const noexcept { return sentencia_; }

    // Number, text and statement on one or more lines, as the operator sees them.
    QString TextoCompleto() const;

    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int numero_;
    QString descripcion_;
    QString sentencia_;
    QByteArray utf8_;
};

// Error 3265 for a column `campo` that table `tabla` does not have.
ErrorSistema CampoInexistente(const QString& tabla, const QString& campo);

// Raised when the connection's transaction is no longer the one the program
// began: the driver or the server has already rolled it back. Nothing written
// under it survives, so it cannot be retried or ignored.
class TransaccionPerdida : public ErrorSistema {
public:
    using ErrorSistema::ErrorSistema;

    // The loss told by `causa`, the failure through which it showed.
    static TransaccionPerdida Por(const ErrorSistema& causa);
};
