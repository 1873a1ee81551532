#include "framework/perfil_odbc_postgres.h"

#include <QStringList>

PerfilOdbc PerfilOdbcPostgres(bool clienteUtf8) {
    PerfilOdbc perfil;
    perfil.textoUtf8 = false;
    perfil.fechasComoTexto = false;
    perfil.tipoSinCatalogo = true;
    if (clienteUtf8) {
        // Other types the driver reports as characters (logical values,
        // among others) it hands over only converted.
        perfil.bytesUtf8Propios = [](const QString& nombreTipo) {
            static const QStringList llanos{QStringLiteral("varchar"), QStringLiteral("bpchar"),
                                            QStringLiteral("text"), QStringLiteral("char")};
            return llanos.contains(nombreTipo, Qt::CaseInsensitive);
        };
    }
    return perfil;
}
