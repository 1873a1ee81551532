/*
 * Builds ODBC connection strings. Each value goes through ValorOdbc, and CadenaConexionOdbc puts
 * DSN first, then adds UID, PWD and SERVER only when they are not empty.
 */
#include "framework/cadena_odbc.h"

#include <algorithm>

QString ValorOdbc(const QString& valor) {
    // Plain values go as they are: some drivers (psqlODBC among them) do not
    // take the braces off every attribute.
    static const QString especiales = QStringLiteral(";{}=");
    // An empty value also needs braces, so it is written as {} and not left blank.
    const bool necesitaLlaves = valor.isEmpty() || valor.front().isSpace() || valor.back().isSpace() ||
                                std::any_of(valor.begin(), valor.end(), [](QChar c) { return especiales.contains(c); });
    if (!necesitaLlaves) return valor;
    QString escrito = valor;
    // Example: a;b}c becomes {a;b}}c}. Only closing braces are doubled; opening braces stay
    // single.
    escrito.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escrito + QLatin1Char('}');
}

QString CadenaConexionOdbc(const QString& dsn, const QString& usuario, const QString& clave,
                           const QString& servidor) {
    QString cadena = QStringLiteral("DSN=") + ValorOdbc(dsn);
    if (!usuario.isEmpty()) cadena += QStringLiteral(";UID=") + ValorOdbc(usuario);
    if (!clave.isEmpty()) cadena += QStringLiteral(";PWD=") + ValorOdbc(clave);
    if (!servidor.isEmpty()) cadena += QStringLiteral(";SERVER=") + ValorOdbc(servidor);
    return cadena;
}
