#include "transfer/tipos_declarados.h"

#include "framework/conexion.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"
#include "transfer/motor_conexion.h"

#include <QHash>

namespace {

// Column name (lower case) to declared type, as the catalogue tells.
QHash<QString, QString> Catalogo(Conexion& conexion, const QString& tabla) {
    QHash<QString, QString> tipos;
    Recordset rs;
    const QString motor = NombreMotor(conexion);
    if (motor == QLatin1String("SQLite")) {
        ObjDatos().AbrirRecordset(rs, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                                  Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar,
                                  {tabla});
        for (; !rs.FinDatos(); rs.MoverSiguiente())
            tipos.insert(rs.Valor(0).toString().trimmed().toLower(), rs.Valor(1).toString());
        return tipos;
    }
    // The tables of the connection's own schema (or database) only.
    const QString esquema = motor == QLatin1String("PostgreSQL") ? QStringLiteral(" AND table_schema = current_schema()")
                            : motor == QLatin1String("MariaDB")  ? QStringLiteral(" AND table_schema = DATABASE()")
                                                                 : QString();
    ObjDatos().AbrirRecordset(
        rs,
        QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale "
                       "FROM information_schema.columns WHERE LOWER(table_name) = LOWER(?)") +
            esquema,
        Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {tabla});
    for (; !rs.FinDatos(); rs.MoverSiguiente()) {
        QString tipo = rs.Valor(1).toString();
        const QVariant largo = rs.Valor(2), precision = rs.Valor(3), escala = rs.Valor(4);
        // A character length wins over precision. Numeric or decimal columns get precision and
        // scale appended: numeric with precision 18 and scale 4 becomes numeric(18,4), and
        // character varying with length 255 becomes character varying(255).
        if (!largo.isNull() && largo.toLongLong() > 0)
            tipo += QStringLiteral("(%1)").arg(largo.toLongLong());
        else if (tipo.contains(QLatin1String("numeric"), Qt::CaseInsensitive) ||
                 tipo.contains(QLatin1String("decimal"), Qt::CaseInsensitive))
            if (!precision.isNull()) tipo += QStringLiteral("(%1,%2)").arg(precision.toLongLong()).arg(escala.toLongLong());
        tipos.insert(rs.Valor(0).toString().trimmed().toLower(), tipo);
    }
    return tipos;
}

}  // namespace

// Every integer width, signed or not, maps to integer and both floating types map to real. Any
// type not listed, strings included, is text.
QString ClaseDeValor(QMetaType tipo) {
    switch (tipo.id()) {
    case QMetaType::Bool: return QStringLiteral("boolean");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QStringLiteral("integer");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("real");
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::QTime: return QStringLiteral("time");
    case QMetaType::QDateTime: return QStringLiteral("datetime");
    case QMetaType::QByteArray: return QStringLiteral("binary");
    default: return QStringLiteral("text");
    }
}

QStringList TiposDeclarados(Conexion& conexion, const QString& tabla, const QStringList& columnas,
                            const QList<QMetaType>& tipos) {
    QHash<QString, QString> catalogo;
    try {
        // A failing catalogue query leaves the map empty, so every column falls back to
        // ClaseDeValor. The connection is told of the failure through TrasFallo.
        catalogo = Catalogo(conexion, tabla);
    } catch (const ErrorSistema&) {
        // Only a description: the kinds of value say enough.
        conexion.TrasFallo();
    }
    QStringList declarados;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const QString tipo = catalogo.value(columnas[i].trimmed().toLower());
        // If tipos is shorter than columnas, value(i) yields an invalid QMetaType, which
        // ClaseDeValor turns into text.
        declarados << (tipo.isEmpty() ? ClaseDeValor(tipos.value(i)) : tipo);
    }
    return declarados;
}
