#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

class ErrorSistema;

// The suite's utilities object.
class ClsUtiles {
public:
    virtual ~ClsUtiles() = default;

    // The folder with a path separator at its end (added when missing).
    virtual QString NormalizarRuta(const QString& carpeta);

    // The text without the character `caracter`: removes at most `cantidad`
    // occurrences, counting from position `inicio` (1-based). With the
    // defaults only the first occurrence goes, so a value that itself holds
    // the character keeps it.
    virtual QString QuitarCaracter(const QString& texto, const QString& caracter, int inicio = 1,
                                   int cantidad = 1);

    // A value that is never Null: a non-Null value unchanged; a Null becomes
    // the empty value of its type (empty text, 0, false). Dates, times and
    // binary values have no empty value and stay Null. `tipo` is the column's
    // type when the value itself does not carry one.
    virtual QVariant ValorNoNulo(const QVariant& valor, QMetaType tipo = QMetaType());

    // A text for the progress window, one per call; numbering restarts when
    // a progress window is started.
    virtual QString TextoAvance();
    void ReiniciarAvance() { avance_ = 0; }

    // Shows the error with the caller's context label; returns the operator's
    // choice: 3 abort, 4 retry, 5 ignore.
    virtual int MostrarError(const ErrorSistema& error, const QString& contexto);
    // The same for a step that cannot be skipped: abort and retry only, with
    // `motivo` telling the operator why there is no ignore.
    virtual int MostrarErrorSinOmitir(const ErrorSistema& error, const QString& contexto, const QString& motivo);

private:
    long long avance_ = 0;
};

ClsUtiles& ObjUtiles();
