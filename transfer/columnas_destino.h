#pragma once

#include <QList>
#include <QMetaType>
#include <QStringList>

// The columns of a table of the target database, and the type each is read as.
struct ColumnasDestino {
    QStringList nombres;
    QList<QMetaType> tipos;

    // The column named `nombre` without regard to case or surrounding
    // blanks; -1 when the table has none.
    int Indice(const QString& nombre) const;
};

// The columns of `tabla` on the open connection (raises an ErrorSistema
// when it cannot be read).
ColumnasDestino LeerColumnasDestino(const QString& tabla);
