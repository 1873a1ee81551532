#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An interface file that cannot be read, or is not a complete interface file
// of a version this program knows. It is not a database error: it cannot be
// retried or ignored, and an import that meets it stores nothing.
class ArchivoNoValido : public std::exception {
public:
    // `linea` is the 1-based line of the file where the fault was found; 0
    // when it concerns the file as a whole.
    ArchivoNoValido(QString motivo, qint64 linea = 0);

    const QString& Motivo() const noexcept { return motivo_; }
    qint64 Linea() const noexcept { return linea_; }
    // The reason with its line, as the operator is told.
    QString Texto() const;

    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString motivo_;
    qint64 linea_;
    QByteArray utf8_;
};
