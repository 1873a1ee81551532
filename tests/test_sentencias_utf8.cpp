// Characters outside ASCII in the text of a statement, not only in its bound
// values: names the program writes into its SQL (a column, an alias) and
// literals of stored queries, and the names of result columns read back.
// 'Ú', 'Ø', 'Ù', 'Û' and '付' are those whose UTF-16 units end in the bytes
// 0xD8-0xDB, which MariaDB Connector/ODBC 3.1 miscounts on its UTF-16 path
// (a name 'NÚMERO_ØÙÛ_付' read back as 'NÚMERO_ØÙ').

#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/insercion.h"
#include "framework/motor_datos.h"
#include "framework/obj_datos.h"
#include "support/base_prueba.h"

#include <memory>

namespace {

const QString Texto = QStringLiteral("NÚMERO ØÙÛ 付");
const QString Columna = QStringLiteral("NÚMERO_ØÙÛ_付");

class SentenciasUtf8 : public PruebaConBase {
protected:
    MotorDatos& Motor() { return ObjDatos().ConexionAbierta().Motor(); }

    // The one row of `sql`, read through the engine's own cursor.
    QVariantList Fila(const QString& sql) {
        const std::unique_ptr<Cursor> cursor = Motor().AbrirCursor(sql, {});
        QVariantList fila;
        if (!cursor->Siguiente()) {
            ADD_FAILURE() << "no row: " << sql.toStdString();
            return fila;
        }
        for (int i = 0; i < cursor->Columnas(); ++i) fila << cursor->Valor(i);
        EXPECT_FALSE(cursor->Siguiente()) << sql.toStdString();
        return fila;
    }

    // The column's name as the engine reports it (PostgreSQL folds the
    // ASCII letters of a name written without quotes).
    QString NombreColumna(const QString& tabla) {
        const std::unique_ptr<Cursor> cursor =
            Motor().AbrirCursor(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla), {});
        return cursor->Columnas() > 0 ? cursor->Nombre(0) : QString();
    }
};

TEST_P(SentenciasUtf8, ALiteralInTheStatementIsReadBackWhole) {
    const QVariantList fila = Fila(QStringLiteral("SELECT '%1', 'Ú', '付付'").arg(Texto));
    ASSERT_EQ(fila.size(), 3);
    EXPECT_EQ(fila[0].toString(), Texto);
    EXPECT_EQ(fila[1].toString(), QStringLiteral("Ú"));
    EXPECT_EQ(fila[2].toString(), QStringLiteral("付付"));
}

// The server counts the characters it was sent: none lost, none added,
// none encoded twice on the way (a literal that went wrong and came back
// through the same wrong way would compare as equal).
TEST_P(SentenciasUtf8, TheServerSeesTheTextAsWritten) {
    const QString largo = EsMariaDb() ? QStringLiteral("CHAR_LENGTH") : QStringLiteral("LENGTH");
    const QVariantList fila = Fila(QStringLiteral("SELECT %1('%2'), %1('😀ñ😀'), %1('Ú')").arg(largo, Texto));
    ASSERT_EQ(fila.size(), 3);
    EXPECT_EQ(fila[0].toLongLong(), Texto.size());
    EXPECT_EQ(fila[1].toLongLong(), 3);
    EXPECT_EQ(fila[2].toLongLong(), 1);
}

// The name of a result column comes back whole.
TEST_P(SentenciasUtf8, AnAliasInTheStatementNamesTheColumn) {
    const std::unique_ptr<Cursor> cursor = Motor().AbrirCursor(QStringLiteral("SELECT 1 AS %1").arg(Columna), {});
    ASSERT_EQ(cursor->Columnas(), 1);
    EXPECT_EQ(cursor->Nombre(0).compare(Columna, Qt::CaseInsensitive), 0) << cursor->Nombre(0).toStdString();
    // PostgreSQL folds only the ASCII letters of a name written without quotes.
    EXPECT_TRUE(cursor->Nombre(0).contains(QStringLiteral("Ú"))) << cursor->Nombre(0).toStdString();
    EXPECT_TRUE(cursor->Nombre(0).endsWith(QStringLiteral("_ØÙÛ_付"))) << cursor->Nombre(0).toStdString();
}

// The insertion writes the column's name into its statement; the test reads
// the row back on its own path.
TEST_P(SentenciasUtf8, AColumnNamedInTheInsertReceivesItsValue) {
    Borrar(QStringLiteral("T_NOMBRES"));
    CrearTabla(QStringLiteral("T_NOMBRES"), QStringLiteral("%1 VARCHAR(40)").arg(Columna));
    const QString columna = NombreColumna(QStringLiteral("T_NOMBRES"));
    ASSERT_EQ(columna.compare(Columna, Qt::CaseInsensitive), 0) << columna.toStdString();

    Motor().AbrirInsercion(QStringLiteral("T_NOMBRES"))->Insertar({columna}, {{Texto}, {QStringLiteral("付")}});

    EXPECT_EQ(Contar(QStringLiteral("T_NOMBRES")), 2);
    EXPECT_EQ(Contar(QStringLiteral("T_NOMBRES"), QStringLiteral("%1 = ?").arg(Columna), {Texto}), 1);
    EXPECT_EQ(Fila(QStringLiteral("SELECT %1 FROM T_NOMBRES WHERE %1 <> '付'").arg(Columna)),
              QVariantList{Texto});
}

// A statement run for its effect, with the text in a literal and the column
// in its SET and WHERE.
TEST_P(SentenciasUtf8, AnUpdateWithTheTextInItsLiteralStoresIt) {
    Borrar(QStringLiteral("T_NOMBRES"));
    CrearTabla(QStringLiteral("T_NOMBRES"), QStringLiteral("%1 VARCHAR(40), ORDEN INTEGER").arg(Columna));
    Sql(QStringLiteral("INSERT INTO T_NOMBRES (ORDEN, %1) VALUES (1, 'x')").arg(Columna));

    Motor().Ejecutar(QStringLiteral("UPDATE T_NOMBRES SET %1 = '%2' WHERE ORDEN = ?").arg(Columna, Texto), {1});

    EXPECT_EQ(Escalar(QStringLiteral("SELECT %1 FROM T_NOMBRES").arg(Columna)).toString(), Texto);
    EXPECT_EQ(Fila(QStringLiteral("SELECT ORDEN FROM T_NOMBRES WHERE %1 = '%2'").arg(Columna, Texto)).value(0).toInt(),
              1);
}

INSTANTIAR_EN_MOTORES(SentenciasUtf8);

}  // namespace
