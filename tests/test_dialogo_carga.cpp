// Loading the window: the start-up, the framework's window set-up, the
// decoration and the list, in that order; and nothing after a start-up that
// ends the program.

#include "dialog/frm_utl_interf.h"
#include "framework/obj_arranque.h"
#include "framework/obj_datos.h"
#include "dialog/obj_formularios.h"
#include "framework/proceso.h"
#include "framework/unico.h"
#include "support/base_prueba.h"
#include "support/operador_guionado.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What the framework was asked, in order.
QStringList& Bitacora() {
    // A function-local static, so the replacement objects and the test assertions read and write
    // the same list; SustituirPorAnotadores empties it.
    static QStringList bitacora;
    return bitacora;
}

class ArranqueQueAnota : public ClsArranque {
public:
    // Records the call, then defers to the plain start-up so behaviour stays the same.
    void Arrancar(const QString& carpeta) override {
        Bitacora() << QStringLiteral("Arrancar");
        ClsArranque::Arrancar(carpeta);
    }
};

class FormulariosQueAnotan : public ClsFormularios {
public:
    void AjustarFormulario(QWidget* ventana, bool recordarPosicion) override {
        // A null window is logged as "-", so the line still has its three parts.
        Bitacora() << QStringLiteral("AjustarFormulario %1 %2")
                          .arg(ventana ? ventana->objectName() : QStringLiteral("-"))
                          .arg(recordarPosicion ? QStringLiteral("true") : QStringLiteral("false"));
        ClsFormularios::AjustarFormulario(ventana, recordarPosicion);
    }
};

class DatosQueAnotan : public ClsDatos {
public:
    void AbrirRecordset(Recordset& rs, const QString& fuente, int tipoCursor, int tipoBloqueo, int opciones,
                        const QVariantList& parametros) override {
        // The line holds the source, cursor type, lock type and options in that order;
        // AbrirInterfaces must rebuild it character for character.
        Bitacora() << QStringLiteral("AbrirRecordset %1 %2 %3 %4").arg(fuente).arg(tipoCursor).arg(tipoBloqueo).arg(opciones);
        ClsDatos::AbrirRecordset(rs, fuente, tipoCursor, tipoBloqueo, opciones, parametros);
    }
};

// The header table named as the database stores it (PostgreSQL folds it to
// lower case).
QString AbrirInterfaces() {
    // The expected call is a full-table SELECT with cursor type 2, lock type 3 and options -1;
    // when connected the table name is whatever NombreTabla returns, otherwise the literal name.
    return QStringLiteral("AbrirRecordset SELECT * FROM %1 2 3 -1")
        .arg(ObjDatos().Conectado() ? ObjDatos().NombreTabla(QStringLiteral("V_TA_INTERFACES"))
                                    : QStringLiteral("V_TA_INTERFACES"));
}
// Exactly this line is expected: the dialog's own window, with remembering the position turned
// off.
const QString kAjustar = QStringLiteral("AjustarFormulario FrmUtlInterf false");

// The framework objects replaced by ones that note what they are asked,
// before anything uses them; the plain ones come back afterwards.
void SustituirPorAnotadores() {
    Bitacora().clear();
    // Done before PruebaConBase::SetUp, so whatever the base set-up asks the framework is already
    // logged.
    Unico<ClsArranque>::Sustituir(std::make_unique<ArranqueQueAnota>());
    Unico<ClsFormularios>::Sustituir(std::make_unique<FormulariosQueAnotan>());
    Unico<ClsDatos>::Sustituir(std::make_unique<DatosQueAnotan>());
}

void RestaurarObjetos() {
    // Passing nullptr to Sustituir hands back the plain objects.
    Unico<ClsArranque>::Sustituir(nullptr);
    Unico<ClsFormularios>::Sustituir(nullptr);
    Unico<ClsDatos>::Sustituir(nullptr);
}

class CargaDeLaVentana : public PruebaConBase {
protected:
    void SetUp() override {
        // Replacing comes first, as the start-up inside Form_Load must reach the annotating
        // objects.
        SustituirPorAnotadores();
        PruebaConBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The program's folder: the start-up writes the lookup catalogue there.
        Proceso().Fijar(carpetaTemporal, QString());
        // The global reference points at this member; TearDown clears it before the member is
        // destroyed.
        Global::FrmUtlInterf = &ventana;
    }

    void TearDown() override {
        Global::FrmUtlInterf = nullptr;
        PruebaConBase::TearDown();
        // Restored last, after the base teardown has finished using the framework objects.
        RestaurarObjetos();
    }

    QListWidget& Lista() { return *ventana.findChild<QListWidget*>(QStringLiteral("LstCash")); }

    // Declared before the window, so it is built before it and destroyed after it.
    OperadorGuionado operadorGuionado;
    FrmUtlInterf ventana;
};

TEST_P(CargaDeLaVentana, ArrancaAjustaYLlenaLaListaEnEseOrden) {
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE) VALUES ('VENTAS')"));
    // The padded name must come back trimmed in the list, item 1 reading "COMPRAS".
    Sql(QStringLiteral("INSERT INTO V_TA_INTERFACES (NOMBRE) VALUES (' COMPRAS ')"));

    ventana.Form_Load();

    const QStringList& bitacora = Bitacora();
    // indexOf gives -1 for a missing line, so the ASSERT_GE checks below test presence and print
    // the whole log on failure.
    const qsizetype arranque = bitacora.indexOf(QStringLiteral("Arrancar"));
    const qsizetype ajuste = bitacora.indexOf(kAjustar);
    const qsizetype lista = bitacora.indexOf(AbrirInterfaces());
    ASSERT_GE(arranque, 0) << bitacora.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(ajuste, 0) << bitacora.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(lista, 0) << bitacora.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(arranque, ajuste);
    EXPECT_LT(ajuste, lista);
    // Counts of 1 rule out the window being adjusted or the list being read twice.
    EXPECT_EQ(bitacora.count(kAjustar), 1);
    EXPECT_EQ(bitacora.count(AbrirInterfaces()), 1);

    ASSERT_EQ(Lista().count(), 2);
    EXPECT_EQ(Lista().item(0)->text(), QStringLiteral("VENTAS"));
    EXPECT_EQ(Lista().item(1)->text(), QStringLiteral("COMPRAS"));
    // The load must not have ended the program; the operator's events are printed otherwise.
    EXPECT_FALSE(operadorGuionado.terminado) << operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CargaDeLaVentana, LaVentanaQuedaCentradaAntesDeMostrarse) {
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    // If the window were already centred the test would pass without Form_Load doing anything.
    ASSERT_NE(ventana.frameGeometry().center(), pantalla.center()) << "already centred: the test would tell nothing";

    ventana.Form_Load();

    // Form_Load only positions the window; it stays hidden.
    EXPECT_FALSE(ventana.isVisible());  // showing it is left to whoever loaded it
    const QPoint centro = ventana.frameGeometry().center();
    // A difference of one pixel is allowed on each axis.
    EXPECT_LE(std::abs(centro.x() - pantalla.center().x()), 1);
    EXPECT_LE(std::abs(centro.y() - pantalla.center().y()), 1);
}

INSTANTIAR_EN_MOTORES(CargaDeLaVentana);

// Without a connection and without connection values the start-up ends the
// program: the rest of the load never runs.
TEST(CargaSinConexion, ElInicioTerminaElProgramaYNadaMasCorre) {
    // No PruebaConBase here: an empty folder, no database, no connection values.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    SustituirPorAnotadores();
    Proceso().Fijar(carpeta.path(), QString());
    OperadorGuionado operadorGuionado;
    FrmUtlInterf ventana;

    // The start-up ends the load by throwing ProgramaTerminado, so the test process keeps running.
    EXPECT_THROW(ventana.Form_Load(), ProgramaTerminado);

    // Exactly one ending, with code 1.
    EXPECT_EQ(operadorGuionado.Eventos(QStringLiteral("Terminar")), QStringList({QStringLiteral("Terminar 1")}));
    EXPECT_FALSE(Bitacora().contains(kAjustar)) << Bitacora().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Bitacora().contains(AbrirInterfaces()));
    EXPECT_FALSE(ventana.isVisible());
    // No fixture owns the replacements here, so they are put back by hand.
    RestaurarObjetos();
}

}  // namespace
