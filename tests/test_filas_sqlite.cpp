// The embedded engine's rows copied out of their statement and made into
// JSON values later (on the export's writing thread) must be the values
// that the row read straight into JSON gives, and those that the general
// path gives from the row's QVariant values; other engines' readers are
// not taken.

#include "framework/obj_datos.h"
#include "framework/recordset.h"
#include "support/base_prueba.h"
#include "transfer/fila_sqlite_json.h"
#include "transfer/valor_intercambio.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Fixture run once per engine: SetUp rebuilds FILAS_CRUDAS with four rows chosen for their edge
// values, and Abrir reads them back in a fixed order.
class FilasSqliteJson : public PruebaConBase {
protected:
    void SetUp() override {
        PruebaConBase::SetUp();
        // Stops when the base skipped this engine or could not prepare it, so no table is touched
        // in that case.
        if (IsSkipped() || HasFatalFailure()) return;
        // Dropping first means each run starts from only the four rows inserted below.
        Sql(QStringLiteral("DROP TABLE IF EXISTS FILAS_CRUDAS"));
        // The TEXTO and BINARIO column types come from the base for the current engine.
        CrearTabla(QStringLiteral("FILAS_CRUDAS"),
                   QStringLiteral("ORDEN INTEGER, ENTERO BIGINT, REAL_ DOUBLE PRECISION, TEXTO %1, BINARIO %2")
                       .arg(TipoTexto(), TipoBinario()));
        const QVariant nulo;
        // Row 1 has a bigint no double holds exactly and bytes with a zero. Row 2 has the lowest
        // int64 plus one and text that needs JSON escaping beside an empty binary. Row 3 puts
        // untyped nulls beside empty text and a typed null binary. Row 4 has zero, a huge double,
        // a typed null text and a 300-byte binary.
        const QVariantList filas[] = {
            {1, Q_INT64_C(9007199254740993), 1.5, QStringLiteral("ascii  "), QByteArray("\x00\x01\xff", 3)},
            {2, Q_INT64_C(-9223372036854775807), -0.1, QStringLiteral("日本語 Ωμέγα ñ «» \"x\" \\ \t"), QByteArray("", 0)},
            {3, nulo, nulo, QStringLiteral(""), QVariant(QMetaType::fromType<QByteArray>())},
            {4, 0, 1e300, QVariant(QMetaType::fromType<QString>()), QByteArray(300, 'z')},
        };
        for (const QVariantList& fila : filas)
            Sql(QStringLiteral("INSERT INTO FILAS_CRUDAS VALUES (?, ?, ?, ?, ?)"), fila);
    }

    // The forward-only, read-only cursor is ordered by ORDEN, so index f in the lists below is the
    // row with ORDEN f+1.
    void Abrir(Recordset& rs) {
        ObjDatos().AbrirRecordset(rs, QStringLiteral("SELECT * FROM FILAS_CRUDAS ORDER BY ORDEN"),
                                  Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura, Ado::ComandoSinEspecificar, {});
    }

    // Compact JSON bytes, so two routes must agree even on how numbers and escapes are written.
    static QByteArray Linea(const QJsonArray& fila) { return QJsonDocument(fila).toJson(QJsonDocument::Compact); }
};

TEST_P(FilasSqliteJson, RowsCopiedAsStoredBecomeTheSameJsonAsTheRowReadStraight) {
    Recordset rs;
    Abrir(rs);
    FilasSqlite crudas;
    QList<QByteArray> directas;
    QList<QByteArray> generales;
    // Each row goes three ways: through QVariant values, straight from the reader into JSON, and
    // as a raw copy kept in crudas.
    for (; !rs.FinDatos(); rs.MoverSiguiente()) {
        QJsonArray general;
        for (int c = 0; c < rs.CantidadCampos(); ++c) general.append(ValorAJson(rs.Valor(c)));
        generales << Linea(general);
        QJsonArray directa;
        // FilaSqliteAJson and Copiar both report whether the reader belongs to the embedded
        // engine. Both must be true on SQLite and false on every other engine.
        const bool esSqlite = FilaSqliteAJson(rs.Lector(), directa);
        EXPECT_EQ(esSqlite, EsSqlite());
        EXPECT_EQ(crudas.Copiar(rs.Lector()), EsSqlite());
        if (esSqlite) directas << Linea(directa);
    }
    ASSERT_EQ(generales.size(), 4);
    // On other engines Copiar took no row, so crudas stays empty.
    if (!EsSqlite()) {
        EXPECT_EQ(crudas.Filas(), 0u);
        return;
    }
    ASSERT_EQ(crudas.Filas(), 4u);
    // Json(f) builds JSON from the copy after the recordset has moved past the row, as the export
    // does later.
    for (std::size_t f = 0; f < crudas.Filas(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Linea(crudas.Json(f)), directas.at(static_cast<qsizetype>(f)));
        EXPECT_EQ(Linea(crudas.Json(f)), generales.at(static_cast<qsizetype>(f)));
    }
    // Null, empty text and empty binary stay three different things.
    EXPECT_TRUE(crudas.Json(2).at(1).isNull());
    // Json(2) is the row with ORDEN 3: its empty TEXTO stays an empty string, not null.
    EXPECT_EQ(crudas.Json(2).at(3), QJsonValue(QString()));
    // Row 2's empty binary must not become null, while row 3's typed null binary must.
    EXPECT_FALSE(crudas.Json(1).at(4).isNull());
    EXPECT_TRUE(crudas.Json(2).at(4).isNull());
}

TEST_P(FilasSqliteJson, RowsEmptiedAndCopiedAgainAreOnlyTheNewOnes) {
    if (!EsSqlite()) {
        Recordset rs;
        Abrir(rs);
        FilasSqlite crudas;
        EXPECT_FALSE(crudas.Copiar(rs.Lector()));
        return;
    }
    FilasSqlite crudas;
    QList<QByteArray> esperadas;
    {
        Recordset rs;
        Abrir(rs);
        for (; !rs.FinDatos(); rs.MoverSiguiente()) ASSERT_TRUE(crudas.Copiar(rs.Lector()));
    }
    crudas.Vaciar();
    EXPECT_EQ(crudas.Filas(), 0u);
    Recordset rs;
    Abrir(rs);
    // Skipping the first row leaves three rows, ORDEN 2 to 4, to copy after emptying.
    rs.MoverSiguiente();
    for (; !rs.FinDatos(); rs.MoverSiguiente()) {
        QJsonArray directa;
        ASSERT_TRUE(FilaSqliteAJson(rs.Lector(), directa));
        esperadas << Linea(directa);
        ASSERT_TRUE(crudas.Copiar(rs.Lector()));
    }
    // Three and not seven, so Vaciar left none of the earlier four behind.
    ASSERT_EQ(crudas.Filas(), 3u);
    for (std::size_t f = 0; f < crudas.Filas(); ++f)
        EXPECT_EQ(Linea(crudas.Json(f)), esperadas.at(static_cast<qsizetype>(f)));
}

INSTANTIAR_EN_MOTORES(FilasSqliteJson);

}  // namespace
