// The interface list: every row of V_TA_INTERFACES gives one item, its name
// without the spaces around it, in the order the database returns the rows.

#include "dialog/frm_utl_interf.h"
#include "framework/error_sistema.h"
#include "support/base_prueba.h"
#include "support/operador_guionado.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Inicializa : public PruebaConBase {
protected:
    // These are dereferenced without a check, so the window must have a QLineEdit named txtfields
    // and a QListWidget named LstCash.
    QLineEdit& Caja() { return *ventana.findChild<QLineEdit*>(QStringLiteral("txtfields")); }
    QListWidget& Lista() { return *ventana.findChild<QListWidget*>(QStringLiteral("LstCash")); }

    // Reads every row in display order, so comparisons see order, duplicates and empty items.
    QStringList Items() {
        QStringList items;
        for (int fila = 0; fila < Lista().count(); ++fila) items << Lista().item(fila)->text();
        return items;
    }

    // Takes a QVariant rather than a string so that a test can store a null name.
    void Guardar(const QVariant& nombre) {
        Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE, DESCRIPCION) VALUES (?, ?)"),
            {nombre, QStringLiteral("interfaz de prueba")});
    }

    // The names as the program's own query returns them, spaces at the ends removed.
    QStringList NombresEnLaBase() {
        QStringList nombres;
        const QList<QVariantList> filas = Filas(QStringLiteral("SELECT NOMBRE FROM V_TA_INTERFACES"));
        for (const QVariantList& fila : filas) {
            // Only the space character is stripped at each end, not tabs, which matches what the
            // list is expected to show for the tabbed name.
            QString nombre = fila.front().toString();
            while (nombre.startsWith(QLatin1Char(' '))) nombre.remove(0, 1);
            while (nombre.endsWith(QLatin1Char(' '))) nombre.chop(1);
            nombres << nombre;
        }
        return nombres;
    }

    // A list with a selection, a typed name and the flag raised by a blank check.
    void DejarSucio() {
        Lista().addItems({QStringLiteral("VIEJO1"), QStringLiteral("VIEJO2")});
        Lista().setCurrentRow(1);
        // A single blank is what makes Campo_Valida raise the error flag checked just below.
        Caja().setText(QStringLiteral(" "));
        ventana.Campo_Valida(Caja());
        ASSERT_TRUE(ventana.HayErrorValidacion());
        // The box then gets a real name while the flag stays raised, and the recorded events are
        // cleared so tests see only what Inicializa itself does.
        Caja().setText(QStringLiteral("NUEVO"));
        operadorGuionado.eventos.clear();
    }

    // Declared before ventana, so it is constructed first and destroyed last.
    OperadorGuionado operadorGuionado;
    FrmUtlInterf ventana;
};

TEST_P(Inicializa, TablaVaciaDejaListaYCajaVacias) {
    DejarSucio();
    ventana.Inicializa();
    EXPECT_EQ(Lista().count(), 0);
    EXPECT_TRUE(Caja().text().isEmpty());
    EXPECT_FALSE(ventana.HayErrorValidacion());
    EXPECT_EQ(ventana.InterfaceSeleccionada(), QString());
}

TEST_P(Inicializa, ListaCadaFilaSinLosEspaciosDeLosExtremos) {
    Guardar(QStringLiteral("VENTAS"));
    Guardar(QStringLiteral("  COMPRAS  "));
    Guardar(QStringLiteral("CASH FLOW"));
    Guardar(QStringLiteral(" \tTABULADA\t "));
    Guardar(QStringLiteral("ventas"));
    Guardar(QStringLiteral("VENTAS"));
    Guardar(QStringLiteral("ALFA"));

    ventana.Inicializa();

    // Blanks inside stay, tabs stay, equal names stay apart, case is kept.
    const QStringList esperados{QStringLiteral("VENTAS"), QStringLiteral("COMPRAS"), QStringLiteral("CASH FLOW"),
                                QStringLiteral("\tTABULADA\t"), QStringLiteral("ventas"), QStringLiteral("VENTAS"),
                                QStringLiteral("ALFA")};
    EXPECT_EQ(Items(), esperados);
}

TEST_P(Inicializa, LasFilasQuedanEnElOrdenQueDaLaBase) {
    for (const char* nombre : {"ZETA", "ALFA", "MEDIO", "BETA", "ALFA"}) Guardar(QLatin1String(nombre));

    ventana.Inicializa();

    const QStringList enLaBase = NombresEnLaBase();
    QStringList ordenados = enLaBase;
    std::sort(ordenados.begin(), ordenados.end());
    // If the rows came back already sorted, the sorted list and the database order would look
    // alike, and the last check could not tell them apart.
    ASSERT_NE(enLaBase, ordenados) << "the rows must come unsorted for this test to tell anything";
    EXPECT_EQ(Items(), enLaBase);
}

TEST_P(Inicializa, UnNombreNuloOSoloDeEspaciosDaUnItemVacio) {
    Guardar(QStringLiteral("VENTAS"));
    // A QVariant of string type that holds no value, standing for a NULL name.
    Guardar(QVariant(QMetaType::fromType<QString>()));
    Guardar(QStringLiteral("   "));

    ventana.Inicializa();

    // The NULL name and the all-space name both end up as an empty item, and each still takes its
    // own place in the list.
    EXPECT_EQ(Items(), QStringList({QStringLiteral("VENTAS"), QString(), QString()}));
}

TEST_P(Inicializa, DosVecesDaLaMismaLista) {
    for (const char* nombre : {"VENTAS", " COMPRAS", "VENTAS"}) Guardar(QLatin1String(nombre));

    ventana.Inicializa();
    const QStringList primera = Items();
    ventana.Inicializa();

    EXPECT_EQ(Items(), primera);
    // Three rows, with the duplicate VENTAS kept: the second call replaces the list rather than
    // appending to it.
    EXPECT_EQ(primera.size(), 3);
}

TEST_P(Inicializa, DejaLaCajaVaciaElIndicadorLimpioYNadaSeleccionado) {
    for (const char* nombre : {"VENTAS", "COMPRAS", "STOCK"}) Guardar(QLatin1String(nombre));
    DejarSucio();

    ventana.Inicializa();

    EXPECT_TRUE(Caja().text().isEmpty());
    EXPECT_FALSE(ventana.HayErrorValidacion());
    EXPECT_TRUE(Lista().selectedItems().isEmpty());
    EXPECT_EQ(Lista().currentRow(), -1);
    EXPECT_EQ(ventana.InterfaceSeleccionada(), QString());
    EXPECT_EQ(ventana.NuevoNombre(), QString());
    EXPECT_TRUE(operadorGuionado.Eventos(QStringLiteral("Error")).isEmpty());
}

TEST_P(Inicializa, SoloUnItemSeleccionadoNombraLaInterfaceElegida) {
    for (const char* nombre : {"VENTAS", "COMPRAS"}) Guardar(QLatin1String(nombre));
    ventana.Inicializa();

    // The focus alone makes an item current without selecting it.
    Lista().setCurrentRow(0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(ventana.InterfaceSeleccionada(), QString());

    Lista().setCurrentRow(1);
    EXPECT_EQ(ventana.InterfaceSeleccionada(), QStringLiteral("COMPRAS"));
}

TEST_P(Inicializa, UnErrorPasaAlLlamadorConLosPasosHechos) {
    Borrar(QStringLiteral("V_TA_INTERFACES"));
    DejarSucio();

    EXPECT_THROW(ventana.Inicializa(), ErrorSistema);

    // Even though the query failed, the box, the flag and the list were already cleared, so those
    // steps run before the rows are read.
    EXPECT_TRUE(Caja().text().isEmpty());
    EXPECT_FALSE(ventana.HayErrorValidacion());
    EXPECT_EQ(Lista().count(), 0);
    EXPECT_TRUE(operadorGuionado.eventos.isEmpty());  // no trap of its own
}

INSTANTIAR_EN_MOTORES(Inicializa);

}  // namespace
