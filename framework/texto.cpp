/*
 * Trims only the blank character from both ends by moving two indexes inward; an all-blank text
 * gives an empty result.
 */
#include "framework/texto.h"

QString QuitarEspacios(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}
