// The file read ahead on a second thread: the same rows, the same end and
// the same fault at the same place as the reader on its own, and the thread
// always stopped.

#include "transfer/archivo_no_valido.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/lector_adelantado.h"
#include "transfer/lector_intercambio.h"
#include "transfer/tuberia_lotes.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int FilasDetalle = 1000;  // several batches of the reader

// A complete file: a header row and FilasDetalle detail rows.
QByteArray ArchivoLargo() {
    // Two tables: index 0 with one column and index 1 with three. EscribirFila takes that index
    // and the values in column order.
    CabeceraIntercambio cabecera;
    cabecera.interface = QStringLiteral("VENTAS");
    cabecera.motor = QStringLiteral("SQLite");
    cabecera.programa = QStringLiteral("prueba");
    cabecera.tablas = {
        {QStringLiteral("V_TA_INTERFACES"), {{QStringLiteral("NOMBRE"), QStringLiteral("text")}}},
        {QStringLiteral("V_TA_INTERFACES_DETALLE"), {{QStringLiteral("INTERFACE"), QStringLiteral("text")},
                                                     {QStringLiteral("ORDEN"), QStringLiteral("integer")},
                                                     {QStringLiteral("NOTA"), QStringLiteral("text")}}},
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EscritorIntercambio escritor(buffer);
    escritor.EscribirCabecera(cabecera);
    escritor.EscribirFila(0, {QStringLiteral("VENTAS")});
    // Every third NOTA is null and the rest hold text with a non-ASCII letter (i=3 gives null, i=4
    // gives "ñ 4"), so each batch mixes both.
    for (int i = 1; i <= FilasDetalle; ++i)
        escritor.EscribirFila(1, {QStringLiteral("VENTAS"), i,
                                  i % 3 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("ñ %1").arg(i))});
    escritor.Terminar();
    return buffer.data();
}

// Everything a reading met, one text per row, then how it ended.
struct Recorrido {
    // fin holds "completo" or the fault's text. lineaFin holds the reader's last line or the
    // fault's line, and stays 0 when the fault came before any row was read.
    QStringList filas;
    QString fin;
    qint64 lineaFin = 0;
};

QString Fila(int tabla, std::size_t tablaInterface, const QVariantList& valores, qint64 linea) {
    QStringList partes{QString::number(linea), QString::number(tabla), QString::number(tablaInterface)};
    for (const QVariant& valor : valores) partes << (valor.isNull() ? QStringLiteral("<NULL>") : valor.toString());
    return partes.join(u'|');
}

template <typename Lector>
void Recorrer(Lector& lector, Recorrido& recorrido) {
    try {
        while (lector.Siguiente())
            recorrido.filas << Fila(lector.Tabla(), lector.TablaInterface(), lector.Valores(), lector.Linea());
        recorrido.fin = QStringLiteral("completo");
        recorrido.lineaFin = lector.Linea();
        // After a normal end the reader must report that it has finished and keep returning false.
        EXPECT_TRUE(lector.Terminado());
        EXPECT_FALSE(lector.Siguiente());
    } catch (const ArchivoNoValido& error) {
        recorrido.fin = error.Texto();
        recorrido.lineaFin = error.Linea();
    }
}

Recorrido LeerSolo(const QByteArray& datos, qint64 limite) {
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    Recorrido recorrido;
    try {
        LectorIntercambio lector(buffer, limite);
        Recorrer(lector, recorrido);
    } catch (const ArchivoNoValido& error) {
        recorrido.fin = error.Texto();
    }
    return recorrido;
}

Recorrido LeerAdelantado(const QByteArray& datos, qint64 limite) {
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    Recorrido recorrido;
    try {
        LectorIntercambio lector(buffer, limite);
        // adelantado is declared after lector, so it is destroyed first and its thread stops while
        // the reader it uses still exists.
        LectorAdelantado adelantado(lector);
        EXPECT_EQ(adelantado.Cabecera().interface, QStringLiteral("VENTAS"));
        Recorrer(adelantado, recorrido);
    } catch (const ArchivoNoValido& error) {
        recorrido.fin = error.Texto();
    }
    return recorrido;
}

// The start of line `numero` (1-based) of `datos`.
qsizetype InicioLinea(const QByteArray& datos, int numero) {
    qsizetype inicio = 0;
    for (int i = 1; i < numero; ++i) inicio = datos.indexOf('\n', inicio) + 1;
    return inicio;
}

// cambiar gets the file by value and returns it damaged; limite is passed to LectorIntercambio and
// is 4096 unless a case sets it.
struct Variante {
    const char* nombre;
    QByteArray (*cambiar)(QByteArray);
    qint64 limite = 4096;
};

const Variante Variantes[] = {
    {"complete", [](QByteArray d) { return d; }},
    {"cut inside a late line", [](QByteArray d) { return d.left(InicioLinea(d, 700) + 9); }},
    {"cut between lines", [](QByteArray d) { return d.left(InicioLinea(d, 513)); }},
    {"cut before the end marker", [](QByteArray d) { return d.left(InicioLinea(d, FilasDetalle + 3)); }},
    {"a line that is not JSON", [](QByteArray d) { return d.insert(InicioLinea(d, 600), "{no es json\n"); }},
    {"invalid UTF-8", [](QByteArray d) { return d.insert(InicioLinea(d, 300) + 3, "\xff"); }},
    {"a wrong count", [](QByteArray d) { return d.replace("\"V_TA_INTERFACES_DETALLE\":1000", "\"V_TA_INTERFACES_DETALLE\":999"); }},
    {"a line past the limit", [](QByteArray d) { return d.insert(InicioLinea(d, 800) + 30, QByteArray(5000, 'x')); }},
    {"rows after the end marker", [](QByteArray d) { return d + d.mid(InicioLinea(d, 5), 40); }},
    {"cut in the header", [](QByteArray d) { return d.left(20); }},
};

class LecturaAdelantada : public ::testing::TestWithParam<Variante> {};

TEST_P(LecturaAdelantada, SameRowsSameEndAndSameFaultAsTheReaderOnItsOwn) {
    const QByteArray datos = GetParam().cambiar(ArchivoLargo());
    const Recorrido solo = LeerSolo(datos, GetParam().limite);
    const Recorrido adelantado = LeerAdelantado(datos, GetParam().limite);
    EXPECT_EQ(adelantado.filas, solo.filas);
    EXPECT_EQ(adelantado.fin, solo.fin);
    EXPECT_EQ(adelantado.lineaFin, solo.lineaFin);
    if (std::string(GetParam().nombre) == "complete") {
        EXPECT_EQ(solo.filas.size(), FilasDetalle + 1);
        EXPECT_EQ(solo.fin, QStringLiteral("completo"));
    } else if (std::string(GetParam().nombre) != "cut in the header") {
        EXPECT_NE(solo.fin, QStringLiteral("completo"));
        EXPECT_GT(solo.filas.size(), 250);  // the fault comes after whole batches of rows
    }
}

INSTANTIATE_TEST_SUITE_P(Variantes, LecturaAdelantada, ::testing::ValuesIn(Variantes),
                         [](const ::testing::TestParamInfo<Variante>& info) {
                             std::string nombre;
                             // Non-alphanumeric characters become '_' because generated test names
                             // may hold only letters, digits and underscores; "invalid UTF-8"
                             // becomes "invalid_UTF_8".
                             for (const char c : std::string(info.param.nombre)) nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return nombre;
                         });

// For 0, 1, 3 and 600 rows taken, leaving the scope destroys the read-ahead reader while its
// thread may still be reading or waiting.
TEST(LecturaAdelantadaAbandonada, LeavingAfterAFewRowsStopsTheSecondThread) {
    const QByteArray datos = ArchivoLargo();
    for (int leidas : {0, 1, 3, 600}) {
        QBuffer buffer;
        buffer.setData(datos);
        buffer.open(QIODevice::ReadOnly);
        LectorIntercambio lector(buffer);
        {
            LectorAdelantado adelantado(lector);
            for (int i = 0; i < leidas; ++i) ASSERT_TRUE(adelantado.Siguiente());
            if (leidas > 0) EXPECT_EQ(adelantado.Linea(), leidas + 1);
        }  // joins: the test ends
        // The reader stopped within a few batches of the last row taken.
        EXPECT_LT(lector.Linea(), leidas + 1 + 6 * 256);
    }
}

TEST(TuberiaLotes, BatchesArriveInTheirOrderAndTheQueueStaysBounded) {
    // Capacity 3. The producer runs on the thread that Arrancar starts, Tomar returns an empty
    // optional once Cerrar has been called and the queue is drained, and Esperar joins.
    TuberiaLotes<int> tuberia(3);
    tuberia.Arrancar([&] {
        for (int i = 0; i < 20000; ++i)
            if (!tuberia.Poner(i)) return;
        tuberia.Cerrar();
    });
    int esperado = 0;
    while (std::optional<int> lote = tuberia.Tomar()) {
        ASSERT_EQ(*lote, esperado);
        ++esperado;
    }
    tuberia.Esperar();
    EXPECT_EQ(esperado, 20000);
}

// A batch that remembers which thread let it go.
struct Marcado {
    // Moving hands the pointer over and nulls the source, so only the last owner writes the thread
    // id when it is destroyed.
    std::thread::id* donde = nullptr;
    explicit Marcado(std::thread::id* d) : donde(d) {}
    Marcado(Marcado&& otro) noexcept : donde(std::exchange(otro.donde, nullptr)) {}
    Marcado& operator=(Marcado&& otro) noexcept {
        donde = std::exchange(otro.donde, nullptr);
        return *this;
    }
    ~Marcado() {
        if (donde != nullptr) *donde = std::this_thread::get_id();
    }
};

// Each batch taken is handed back with Devolver, and the expectation is that the producer thread
// destroys it, not the main thread.
TEST(TuberiaLotes, BatchesGivenBackAreLetGoByTheThreadThatMadeThem) {
    constexpr int Lotes = 200;
    std::vector<std::thread::id> donde(Lotes);
    std::thread::id productor;
    TuberiaLotes<Marcado> tuberia(2);
    tuberia.Arrancar([&] {
        productor = std::this_thread::get_id();
        for (int i = 0; i < Lotes; ++i)
            if (!tuberia.Poner(Marcado(&donde[i]))) return;
        tuberia.Cerrar();
    });
    while (std::optional<Marcado> lote = tuberia.Tomar()) tuberia.Devolver(std::move(*lote));
    tuberia.Esperar();
    // All but the last few, given back after the producer's last Poner.
    for (int i = 0; i < Lotes - 4; ++i) EXPECT_EQ(donde[i], productor) << i;
}

TEST(TuberiaLotes, WhatTheSecondThreadThrowsReachesTheCaller) {
    TuberiaLotes<int> tuberia(2);
    // Here the second thread takes and the main thread puts; the exception thrown at batch 5 must
    // come out of Esperar.
    tuberia.Arrancar([&] {
        for (;;) {
            const std::optional<int> lote = tuberia.Tomar();
            if (lote && *lote == 5) throw std::runtime_error("fallo en el lote 5");
        }
    });
    int puestos = 0;
    while (tuberia.Poner(puestos)) ++puestos;  // false once the other side stopped
    // Batches 0 to 5 were taken, and up to 2 more (the capacity) can be waiting in the queue when
    // Poner starts returning false: 6 to 8 in all.
    EXPECT_GE(puestos, 6);
    EXPECT_LE(puestos, 6 + 2);
    EXPECT_THROW(
        {
            try {
                tuberia.Esperar();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "fallo en el lote 5");
                throw;
            }
        },
        std::runtime_error);
}

TEST(TuberiaLotes, GoingAwayWakesAndJoinsASecondThreadThatWaits) {
    // With capacity 1, the second thread either fills the queue and waits to put (after one Tomar
    // frees a slot) or waits on an empty queue to take. Destroying the pipe must wake that thread
    // and join it before salio is read.
    for (bool productor : {true, false}) {
        std::atomic<bool> salio{false};
        {
            TuberiaLotes<int> tuberia(1);
            tuberia.Arrancar([&] {
                if (productor)
                    while (tuberia.Poner(1)) {
                    }
                else
                    while (tuberia.Tomar()) {
                    }
                salio = true;
            });
            if (productor) EXPECT_TRUE(tuberia.Tomar().has_value());
        }  // gone with the other side waiting on a full or an empty queue
        EXPECT_TRUE(salio) << productor;
    }
}

}  // namespace

// The work given to Preparar is done on the second thread, row by row, with
// the row's table; what it leaves is what the rows give: the values it
// replaced and, per value, why one cannot be taken.
TEST(LecturaAdelantadaPreparada, EachRowIsPreparedOnTheSecondThreadBeforeItIsTaken) {
    QBuffer buffer;
    buffer.setData(ArchivoLargo());
    buffer.open(QIODevice::ReadOnly);
    LectorIntercambio lector(buffer);
    LectorAdelantado adelantado(lector);
    const std::thread::id principal = std::this_thread::get_id();
    // Atomic because the callback runs on another thread.
    std::atomic<int> enEsteHilo{0};
    // For table 1 the callback multiplies ORDEN by 10 and marks column 2 with an error when the
    // product is a multiple of 70, so orden 7 gives 70 and "no cabe". Rows of other tables are
    // left as read.
    adelantado.Preparar([&](std::size_t tabla, QVariantList& valores, QStringList& errores) {
        if (std::this_thread::get_id() == principal) ++enEsteHilo;
        if (tabla != 1) return;
        valores[1] = valores.at(1).toLongLong() * 10;
        if (valores.at(1).toLongLong() % 70 == 0) {
            // errores is sized to the row before one entry is set; any Error past the row is
            // expected to be empty.
            errores.resize(valores.size());
            errores[2] = QStringLiteral("no cabe");
        }
    });
    int filas = 0;
    while (adelantado.Siguiente()) {
        ++filas;
        if (adelantado.TablaInterface() != 1) {
            EXPECT_EQ(adelantado.Valores(), QVariantList{QStringLiteral("VENTAS")});
            EXPECT_TRUE(adelantado.Error(0).isEmpty());
            continue;
        }
        const qint64 orden = adelantado.Linea() - 2;  // the detail rows follow the header row's line
        ASSERT_EQ(adelantado.Valores().at(1).toLongLong(), orden * 10);
        EXPECT_TRUE(adelantado.Error(0).isEmpty());
        EXPECT_TRUE(adelantado.Error(1).isEmpty());
        EXPECT_EQ(adelantado.Error(2), orden % 7 == 0 ? QStringLiteral("no cabe") : QString()) << orden;
        EXPECT_TRUE(adelantado.Error(3).isEmpty());  // past the row's values
    }
    EXPECT_EQ(filas, FilasDetalle + 1);
    // Zero calls on the main thread: the work was done before Siguiente handed each row over.
    EXPECT_EQ(enEsteHilo.load(), 0);
}
