// The interface file on its own: values through a write and a read, and
// every kind of damaged file refused with its reason.

#include "transfer/archivo_no_valido.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/lector_intercambio.h"
#include "transfer/valor_destino.h"
#include "transfer/valor_intercambio.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "support/impresion_qt.h"

namespace {

// The header both tables are named after. Table index 0 is V_TA_INTERFACES and index 1 is
// V_TA_INTERFACES_DETALLE, each with two columns. The damage cases below search for these exact
// names.
CabeceraIntercambio CabeceraDePrueba() {
    CabeceraIntercambio cabecera;
    cabecera.interface = QStringLiteral("VENTAS");
    cabecera.motor = QStringLiteral("SQLite");
    cabecera.programa = QStringLiteral("prueba");
    cabecera.tablas = {
        {QStringLiteral("V_TA_INTERFACES"), {{QStringLiteral("NOMBRE"), QStringLiteral("VARCHAR(255)")},
                                             {QStringLiteral("Exporta"), QStringLiteral("SMALLINT")}}},
        {QStringLiteral("V_TA_INTERFACES_DETALLE"), {{QStringLiteral("INTERFACE"), QStringLiteral("text")},
                                                     {QStringLiteral("VALOR"), QStringLiteral("text")}}},
    };
    return cabecera;
}

// A complete file: a header row and `detalle` detail rows.
QByteArray ArchivoBueno(int detalle = 2) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EscritorIntercambio escritor(buffer);
    escritor.EscribirCabecera(CabeceraDePrueba());
    // The 1 fills the SMALLINT column Exporta and is read back as qlonglong(1).
    escritor.EscribirFila(0, {QStringLiteral("VENTAS"), 1});
    for (int i = 0; i < detalle; ++i) escritor.EscribirFila(1, {QStringLiteral("VENTAS"), QStringLiteral("v%1").arg(i)});
    escritor.Terminar();
    return buffer.data();
}

// Reads the whole file; the rows read, or the reason it was refused.
struct Lectura {
    // Rows Siguiente gave before the end marker or the error.
    int filas = 0;
    // Stays empty when the whole file was accepted.
    QString error;
};

// limite is the longest line the reader accepts. With the default 1024, the 2000-byte value in
// LineLongerThanTheLimit is refused.
Lectura Leer(const QByteArray& datos, qint64 limite = 1024) {
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    Lectura lectura;
    try {
        // The constructor reads the header, so a damaged header throws here and lands in the same
        // catch as a damaged row.
        LectorIntercambio lector(buffer, limite);
        while (lector.Siguiente()) ++lectura.filas;
    } catch (const ArchivoNoValido& error) {
        lectura.error = error.Texto();
    }
    return lectura;
}

// Fails the test, without stopping it, when the pattern is absent. Otherwise a damage case whose
// pattern no longer matches the writer's output would leave the file intact and pass unnoticed.
QByteArray Reemplazar(QByteArray datos, const QByteArray& de, const QByteArray& a) {
    EXPECT_TRUE(datos.contains(de)) << de.toStdString();
    return datos.replace(de, a);
}

// The value encoding alone, with no file: each value goes to JSON and back and must keep its kind.
TEST(FormatoIntercambio, EveryKindOfValueReadsBackExactlyAndWithItsType) {
    // Besides text, the list covers int64 values beyond a double's exact range, the int64 minimum,
    // the uint64 maximum, and a decimal kept as text. It also has doubles, a bool, a leap day,
    // times with milliseconds, and binaries that are empty, non-empty and null.
    const QVariantList valores{
        QVariant(QMetaType::fromType<QString>()),  // Null
        QStringLiteral(""),
        QStringLiteral("  relleno   "),
        QStringLiteral("Ñandú «ü» Ωμέγα 日本 \"comillas\" O'Brien\t\\"),
        QVariant::fromValue<qlonglong>(9007199254740993LL),
        QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1),
        QVariant::fromValue<qulonglong>(18446744073709551615ULL),
        QStringLiteral("12345678901234.5678"),
        0.1,
        2.0,
        -1.5e-300,
        true,
        QDate(2024, 2, 29),
        QTime(13, 45, 0, 250),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
        QByteArray("", 0),
        QByteArray("\x00\x01\xff", 3),
        QVariant(QMetaType::fromType<QByteArray>()),  // Null binary
    };
    for (const QVariant& valor : valores) {
        QString error;
        const QVariant leido = JsonAValor(ValorAJson(valor), error);
        SCOPED_TRACE(valor.toString().toStdString());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // A binary counts as null only when its bytes are null too, so the empty binary is always
        // expected back as empty bytes, not Null.
        const bool nulo = valor.isNull() && (valor.metaType().id() != QMetaType::QByteArray || valor.toByteArray().isNull());
        if (nulo) {
            EXPECT_TRUE(leido.isNull());
            continue;
        }
        EXPECT_FALSE(leido.isNull());
        // Binary must come back as QByteArray and, even when empty, not null.
        if (valor.metaType().id() == QMetaType::QByteArray) {
            EXPECT_EQ(leido.metaType().id(), QMetaType::QByteArray);
            EXPECT_FALSE(leido.toByteArray().isNull());
            EXPECT_EQ(leido.toByteArray(), valor.toByteArray());
        } else if (valor.metaType().id() == QMetaType::Double) {
            EXPECT_EQ(leido.metaType().id(), QMetaType::Double);
            EXPECT_EQ(leido.toDouble(), valor.toDouble());
        } else if (valor.metaType().id() == QMetaType::QString) {
            EXPECT_EQ(leido.metaType().id(), QMetaType::QString);
            EXPECT_EQ(leido.toString(), valor.toString());
        } else {
            // Every other kind is compared with QVariant equality.
            EXPECT_EQ(leido, valor);
        }
    }
}

// The same round trip inside a real file: one table, one text column per value, one row. The list
// adds 1e21 and infinity.
TEST(FormatoIntercambio, EveryKindOfValueReadsBackExactlyThroughAWholeFile) {
    const QVariantList valores{
        QVariant(QMetaType::fromType<QString>()),
        QStringLiteral("Ñandú «ü» 日本 \"x\""),
        QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1),
        QVariant::fromValue<qulonglong>(18446744073709551615ULL),
        0.1,
        -1.5e-300,
        1e21,
        std::numeric_limits<double>::infinity(),
        true,
        QDate(2024, 2, 29),
        QTime(13, 45, 0, 250),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
        QByteArray("", 0),
        QByteArray("\x00\x01\xff", 3),
    };
    CabeceraIntercambio cabecera = CabeceraDePrueba();
    // Keeps only table 0 and gives it columns C0, C1, … declared as text. The checks below still
    // expect each value's own type, so the declared type does not decide how a value reads back.
    cabecera.tablas.resize(1);
    cabecera.tablas[0].columnas.clear();
    for (qsizetype i = 0; i < valores.size(); ++i)
        cabecera.tablas[0].columnas.append({QStringLiteral("C%1").arg(i), QStringLiteral("text")});
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    EscritorIntercambio escritor(salida);
    escritor.EscribirCabecera(cabecera);
    escritor.EscribirFila(0, valores);
    escritor.Terminar();

    QBuffer entrada;
    entrada.setData(salida.data());
    entrada.open(QIODevice::ReadOnly);
    LectorIntercambio lector(entrada);
    ASSERT_TRUE(lector.Siguiente());
    ASSERT_EQ(lector.Valores().size(), valores.size());
    for (qsizetype i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant& leido = lector.Valores()[i];
        if (valores[i].isNull()) {
            EXPECT_TRUE(leido.isNull());
            continue;
        }
        EXPECT_EQ(leido.metaType().id(), valores[i].metaType().id() == QMetaType::QByteArray ? QMetaType::QByteArray
                                         : valores[i].metaType().id() == QMetaType::ULongLong ? QMetaType::ULongLong
                                         : valores[i].metaType().id() == QMetaType::LongLong  ? QMetaType::LongLong
                                                                                                : valores[i].metaType().id());
        EXPECT_EQ(leido, valores[i]);
    }
    // After the single row comes the end marker, so there is no second row.
    EXPECT_FALSE(lector.Siguiente());
}

// A real reads as the C locale reads its text, whether it has the form the
// program writes (read without the locale) or any other.
class RealEscrito : public ::testing::TestWithParam<const char*> {};

// Sends {"real": text} through JsonAValor. Where the C locale rejects the text, an error must be
// set. Otherwise the result is a double with exactly the C locale's bits; memcmp also tells -0
// from 0, which == would not.
TEST_P(RealEscrito, ReadsAsTheCLocaleReadsIt) {
    const QString texto = QString::fromLatin1(GetParam());
    QString error;
    const QVariant leido = JsonAValor(QJsonValue(QJsonObject{{QStringLiteral("real"), texto}}), error);
    bool bien = false;
    const double esperado = QLocale::c().toDouble(texto, &bien);
    if (!bien) {
        EXPECT_FALSE(error.isEmpty()) << leido.toDouble();
        return;
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(leido.metaType().id(), QMetaType::Double);
    const double real = leido.toDouble();
    EXPECT_EQ(std::memcmp(&real, &esperado, sizeof real), 0) << real << " " << esperado;
}

// Includes the largest and smallest doubles, overflow and underflow, signs, missing digits,
// blanks, a comma, hex and empty text. The C locale decides each case, so no outcome is written
// here.
INSTANTIATE_TEST_SUITE_P(Textos, RealEscrito,
                         ::testing::Values("0", "-0", "0.1", "2", "-1.5e-300", "1e+21", "1.2345e-05",
                                           "1.7976931348623157e+308", "4.9406564584124654e-324", "2.2250738585072014e-308",
                                           "123456789012345678901234567890", "0.30000000000000004", "1e400", "-1e400",
                                           "1e-400", "+1", "1.", ".5", "1e5", "1E+5", " 1", "1 ", "1,5", "0x10", "--1",
                                           "1e+", "1.5e+3.2", ""));

// The dates a SQLite target stores as the file's text: a real day written
// as ISO 8601 writes it, nothing else.
TEST(FormatoIntercambio, OnlyARealDayInIsoFormIsADateAsText) {
    // Leap day and both ends of the year range are accepted. Reading and rewriting with ISODate
    // must give the same text back, so only the canonical form passes.
    for (const char16_t* texto : {u"2024-02-29", u"0001-01-01", u"9999-12-31"}) {
        const QString fecha = QString::fromUtf16(texto);
        EXPECT_TRUE(EsFechaIso(fecha)) << fecha.toStdString();
        EXPECT_EQ(QDate::fromString(fecha, Qt::ISODate).toString(Qt::ISODate), fecha);
    }
    // Refused: a Feb 29 in a common year, months 13 and 0, year 0, an unpadded month, surrounding
    // blanks, a slash, full-width digits, a time part, a sign and empty text.
    for (const char16_t* texto : {u"2023-02-29", u"2024-13-01", u"2024-00-10", u"0000-01-01", u"2024-2-29", u"2024-02-29 ",
                                  u" 2024-02-29", u"2024/02/29", u"２０２４-02-29", u"2024-02-29T00:00", u"+024-02-29", u""})
        EXPECT_FALSE(EsFechaIso(QString::fromUtf16(texto))) << QString::fromUtf16(texto).toStdString();
}

// Null becomes JSON null and empty text an empty JSON string. Empty binary becomes an object whose
// base64 is empty, and it reads back as a QByteArray.
TEST(FormatoIntercambio, NullEmptyTextAndEmptyBinaryAreThreeThings) {
    QString error;
    EXPECT_EQ(ValorAJson(QVariant(QMetaType::fromType<QString>())), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(ValorAJson(QStringLiteral("")), QJsonValue(QString()));
    EXPECT_EQ(ValorAJson(QByteArray("", 0)).toObject().value(QStringLiteral("base64")).toString(), QString());
    EXPECT_EQ(JsonAValor(ValorAJson(QByteArray("", 0)), error).metaType().id(), QMetaType::QByteArray);
}

TEST(FormatoIntercambio, ACompleteFileReadsRowByRowToItsEndMarker) {
    QBuffer buffer;
    buffer.setData(ArchivoBueno(3));
    buffer.open(QIODevice::ReadOnly);
    LectorIntercambio lector(buffer);
    EXPECT_EQ(lector.Cabecera().interface, QStringLiteral("VENTAS"));
    EXPECT_EQ(lector.Cabecera().tablas.size(), 2);
    EXPECT_EQ(lector.Cabecera().tablas[0].columnas[1].tipo, QStringLiteral("SMALLINT"));
    ASSERT_TRUE(lector.Siguiente());
    EXPECT_EQ(lector.TablaInterface(), 0u);
    EXPECT_EQ(lector.Valores(), (QVariantList{QStringLiteral("VENTAS"), qlonglong(1)}));
    EXPECT_EQ(lector.Linea(), 2);
    int detalle = 0;
    while (lector.Siguiente()) {
        EXPECT_EQ(lector.TablaInterface(), 1u);
        ++detalle;
    }
    EXPECT_EQ(detalle, 3);
    // Terminado holds once the end marker has been read, and Siguiente then stays false.
    EXPECT_TRUE(lector.Terminado());
    EXPECT_FALSE(lector.Siguiente());
}

// Dropping the last byte removes the final newline; the second read has every line ending in CRLF.
// Both still give 1 + 2 rows.
TEST(FormatoIntercambio, WindowsLineEndsAndAFinalLineWithoutItsEndOfLineRead) {
    QByteArray datos = ArchivoBueno();
    EXPECT_EQ(Leer(datos.left(datos.size() - 1)).filas, 3);
    EXPECT_EQ(Leer(datos.replace("\n", "\r\n")).filas, 3);
}

struct Dano {
    // Becomes the test's name.
    const char* nombre;
    // Turns the good file into a damaged one.
    std::function<QByteArray(const QByteArray&)> danar;
    // Text the error must contain; a part of the message is enough.
    QString motivo;
};

class ArchivoDanado : public ::testing::TestWithParam<Dano> {};

TEST_P(ArchivoDanado, IsRefusedWithItsReason) {
    const Lectura lectura = Leer(GetParam().danar(ArchivoBueno()));
    EXPECT_TRUE(lectura.error.contains(GetParam().motivo)) << lectura.error.toStdString();
}

// Searches for a newline before the final one, so the end-marker line is cut away. Example:
// "a\nb\n" has size 4; lastIndexOf('\n', 2) is 1, and left(2) gives "a\n".
QByteArray SinUltimaLinea(const QByteArray& datos) {
    return datos.left(datos.lastIndexOf('\n', datos.size() - 2) + 1);
}

// RepeatedTable and RepeatedColumn rename to a lowercase or blank-padded copy of an existing name
// and must still be caught. So names are compared ignoring case, and for columns ignoring the
// blanks. CutBetweenLines keeps through v0's line, so the file ends on a whole line but without
// the marker.
const Dano kDanos[] = {
    {"Empty", [](const QByteArray&) { return QByteArray(); }, QStringLiteral("vacío")},
    {"CutInsideTheHeader", [](const QByteArray& d) { return d.left(30); }, QStringLiteral("no es JSON")},
    {"CutInsideARow", [](const QByteArray& d) { return d.left(d.indexOf("v1") ); }, QStringLiteral("no es JSON")},
    {"CutBetweenLines", [](const QByteArray& d) { return d.left(d.indexOf("\n", d.indexOf("v0")) + 1); },
     QStringLiteral("sin la marca de fin")},
    {"CutJustBeforeTheEndMarker", SinUltimaLinea, QStringLiteral("sin la marca de fin")},
    {"CutInsideTheEndMarker", [](const QByteArray& d) { return d.left(d.size() - 5); }, QStringLiteral("no es JSON")},
    {"WrongCount", [](const QByteArray& d) { return Reemplazar(d, "\"V_TA_INTERFACES_DETALLE\":2", "\"V_TA_INTERFACES_DETALLE\":3"); },
     QStringLiteral("dice 3 filas de V_TA_INTERFACES_DETALLE y el archivo tiene 2")},
    {"EndMarkerWithoutATable", [](const QByteArray& d) { return Reemplazar(d, ",\"V_TA_INTERFACES_DETALLE\":2}", "}"); },
     QStringLiteral("dice ? filas")},
    {"UnknownTable", [](const QByteArray& d) { return Reemplazar(d, "\"name\":\"V_TA_INTERFACES_DETALLE\"", "\"name\":\"V_TA_OTRA\""); },
     QStringLiteral("tabla desconocida: «V_TA_OTRA»")},
    {"RepeatedTable", [](const QByteArray& d) { return Reemplazar(d, "\"name\":\"V_TA_INTERFACES_DETALLE\"", "\"name\":\"v_ta_interfaces\""); },
     QStringLiteral("figura dos veces")},
    {"RepeatedColumn", [](const QByteArray& d) { return Reemplazar(d, "{\"name\":\"VALOR\"", "{\"name\":\" interface \""); },
     QStringLiteral("la columna «interface» de la tabla V_TA_INTERFACES_DETALLE figura dos veces")},
    {"RowOfAnUnlistedTable", [](const QByteArray& d) { return Reemplazar(d, "{\"t\":\"V_TA_INTERFACES_DETALLE\"", "{\"t\":\"V_TA_INTERFACES_FILTROS\""); },
     QStringLiteral("que la cabecera no lista")},
    {"RowOfTheWrongSize", [](const QByteArray& d) { return Reemplazar(d, "\"v1\"]", "\"v1\",3]"); },
     QStringLiteral("tiene 3 valores y la tabla 2 columnas")},
    {"InvalidUtf8", [](const QByteArray& d) { return Reemplazar(d, "v1", "v\xc3\x28"); }, QStringLiteral("UTF-8")},
    {"LineThatIsNotJson", [](const QByteArray& d) { return Reemplazar(d, "{\"t\":\"V_TA_INTERFACES_DETALLE\",\"v\":[\"VENTAS\",\"v1\"]}", "VENTAS;v1"); },
     QStringLiteral("línea 4: la línea no es JSON")},
    {"BlankLine", [](const QByteArray& d) { return Reemplazar(d, "\n{\"t\":\"V_TA_INTERFACES_DETALLE\"", "\n\n{\"t\":\"V_TA_INTERFACES_DETALLE\""); },
     QStringLiteral("no es JSON")},
    {"NotTheFormat", [](const QByteArray& d) { return Reemplazar(d, "utlinterf-interface", "otra-cosa"); },
     QStringLiteral("no es un archivo de interface")},
    {"LaterVersion", [](const QByteArray& d) { return Reemplazar(d, "\"version\":1", "\"version\":2"); },
     QStringLiteral("versión 2 del formato, posterior")},
    {"SecondHeaderRow", [](const QByteArray& d) { return Reemplazar(d, "{\"t\":\"V_TA_INTERFACES_DETALLE\",\"v\":[\"VENTAS\",\"v0\"]}", "{\"t\":\"V_TA_INTERFACES\",\"v\":[\"VENTAS\",2]}"); },
     QStringLiteral("más de una fila de V_TA_INTERFACES")},
    {"RowsOutOfTheTablesOrder", [](const QByteArray& d) {
         // The V_TA_INTERFACES row with its newline. It is removed, then put back just before the
         // end marker, so it follows the V_TA_INTERFACES_DETALLE rows.
         QByteArray cabecera = "{\"t\":\"V_TA_INTERFACES\",\"v\":[\"VENTAS\",1]}\n";
         QByteArray sin = Reemplazar(d, cabecera, "");
         return sin.insert(sin.indexOf("{\"end\""), cabecera);
     }, QStringLiteral("viene después de filas de V_TA_INTERFACES_DETALLE")},
    {"BadValue", [](const QByteArray& d) { return Reemplazar(d, "\"v1\"", "{\"date\":\"2024-02-30\"}"); },
     QStringLiteral("columna VALOR de V_TA_INTERFACES_DETALLE: «2024-02-30» no es una fecha")},
    {"LineAfterTheEndMarker", [](const QByteArray& d) { return d + "{}\n"; }, QStringLiteral("después de la marca de fin")},
    {"LineLongerThanTheLimit", [](const QByteArray& d) { return Reemplazar(d, "\"v1\"", "\"" + QByteArray(2000, 'x') + "\""); },
     QStringLiteral("línea 4: la línea pasa del máximo de 1024 bytes")},
};

// Names each instance after nombre, so a failure shows which damage it was.
INSTANTIATE_TEST_SUITE_P(Danos, ArchivoDanado, ::testing::ValuesIn(kDanos),
                         [](const ::testing::TestParamInfo<Dano>& info) { return std::string(info.param.nombre); });

// An endless line with no end of line, as a hostile stream would send.
class LineaSinFin : public QIODevice {
public:
    // Bytes handed to the reader so far.
    qint64 leidos = 0;

protected:
    // Fills every request with 'x' and never a newline, so the stream has no end and no line
    // break.
    qint64 readData(char* datos, qint64 maximo) override {
        std::fill(datos, datos + maximo, 'x');
        leidos += maximo;
        return maximo;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // Sequential, so QIODevice cannot seek or learn a size.
    bool isSequential() const override { return true; }
};

// The constructor reads the first line with the default limit. It must throw "pasa del máximo"
// instead of reading forever.
TEST(FormatoIntercambio, AnEndlessLineIsRefusedWithoutReadingItWhole) {
    LineaSinFin entrada;
    entrada.open(QIODevice::ReadOnly);
    try {
        LectorIntercambio lector(entrada);
        FAIL() << "an endless line was taken";
    } catch (const ArchivoNoValido& error) {
        EXPECT_TRUE(error.Texto().contains(QStringLiteral("pasa del máximo"))) << error.Texto().toStdString();
    }
    // What was read stays within the limit and the device's own buffer.
    EXPECT_LT(entrada.leidos, FormatoIntercambio::LongitudMaximaLinea + 1024 * 1024);
}

}  // namespace
