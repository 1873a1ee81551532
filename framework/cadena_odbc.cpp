#include "framework/cadena_odbc.h"

QString ValorOdbc(const QString& valor) {
    QString escrito = valor;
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
