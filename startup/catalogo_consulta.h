#pragma once

#include <QByteArray>
#include <QString>

// One lookup definition of the lookup catalogue, as the catalogue file stores
// it: a record of fixed-length text fields, each left-aligned, padded with
// blanks and cut at its length, one byte per character.
struct QConsulta {
    static constexpr qsizetype LargoNombreConsulta = 100;
    static constexpr qsizetype LargoTabla = 100;
    static constexpr qsizetype LargoCampos = 500;
    static constexpr qsizetype LargoAdicional = 500;
    static constexpr qsizetype LargoFinRegistro = 2;
    static constexpr qsizetype LargoRegistro =
        LargoNombreConsulta + LargoTabla + LargoCampos + LargoAdicional + LargoFinRegistro;

    QString NombreConsulta;  // the lookup's name, in capitals
    QString Tabla;           // the table or view the lookup reads
    QString Campos;          // its columns: "|A|B|", a bar before each name and one at the end
    QString Adicional;       // a further text; blank in every definition of this program
    QString FinRegistro;     // carriage return and line feed

    // The record's LargoRegistro bytes. Characters outside Latin-1 become "?".
    QByteArray Registro() const;
};

static_assert(QConsulta::LargoRegistro == 1202);
