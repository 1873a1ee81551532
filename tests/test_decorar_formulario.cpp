#include "framework/error_sistema.h"
#include "framework/obj_ini.h"
#include "dialog/obj_formularios.h"
#include "dialog/recursos_programa.h"
#include "framework/unico.h"
#include "dialog/decorar_formulario.h"
#include "startup/globales.h"
#include "support/operador_guionado.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

// Windows and parts of windows as the suite builds them. Their class names
// matter to the decoration, so they stand outside the test's namespace.

// A window with none of the toolbar parts, like the copy dialog.
class VentanaSinPartes : public QWidget {
    Q_OBJECT
};

// A part whose "StyleBar" is declared, holding any value.
class BarraEstiloVariante : public QToolBar {
    Q_OBJECT
    Q_PROPERTY(QVariant StyleBar MEMBER estilo)
public:
    QVariant estilo = 7.0;
};

// A part whose "StyleBar" is declared as a number.
class BarraEstiloNumero : public QToolBar {
    Q_OBJECT
    Q_PROPERTY(double StyleBar MEMBER estilo)
public:
    double estilo = 7.0;
};

// A window with the three toolbar parts: the first carries "StyleBar" as a
// dynamic property, the second and third declare it; the third sits inside
// a panel.
class VentanaConBarras : public QWidget {
    Q_OBJECT
public:
    VentanaConBarras() {
        auto* dinamica = new QToolBar(this);
        dinamica->setObjectName(QStringLiteral("UtilQvo1"));
        dinamica->setProperty("StyleBar", 7.0);
        (new BarraEstiloVariante)->setParent(this);
        findChild<BarraEstiloVariante*>()->setObjectName(QStringLiteral("TBarRep1"));
        auto* panel = new QWidget(this);
        auto* anidada = new BarraEstiloNumero;
        anidada->setParent(panel);
        anidada->setObjectName(QStringLiteral("Util0011"));
    }
};

// Windows of the suite's main frame, whose class name is FRMMDI in some
// letter case, and one whose name only begins so.
#define VENTANA_CON_BARRAS_LLAMADA(Clase)          \
    class Clase : public VentanaConBarras {        \
        Q_OBJECT                                   \
    };
VENTANA_CON_BARRAS_LLAMADA(FrmMdi)
VENTANA_CON_BARRAS_LLAMADA(FRMMDI)
VENTANA_CON_BARRAS_LLAMADA(frmmdi)
VENTANA_CON_BARRAS_LLAMADA(FrmMdiHija)
namespace suite {
VENTANA_CON_BARRAS_LLAMADA(FrmMDI)
}  // namespace suite

// A window object whose window preparation fails.
class FormulariosQueFallan : public ClsFormularios {
public:
    void PrepararFormulario(QWidget*) override {
        throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("preparación fallida"));
    }
};

// A settings reader that fails.
class IniQueFalla : public ClsIni {
public:
    QString LeerIni(const QString&, const QString&, const QString&, const QString&) override {
        throw ErrorSistema(NumeroError::AccesoArchivo, QStringLiteral("lectura fallida"));
    }
};

namespace {

const QString kIconoPrevio = QStringLiteral("ICONOCOPIA");

// The name of the resource icon the window shows, found by its picture;
// "(ninguno)" when it shows none of them.
QString IconoMostrado(const QWidget& ventana) {
    const QImage mostrada =
        ventana.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QDir carpeta(QStringLiteral(":/iconos"));
    for (const QString& nombre : carpeta.entryList(QDir::Files)) {
        const QImage recurso = QImage(carpeta.filePath(nombre)).convertToFormat(QImage::Format_ARGB32);
        if (!mostrada.isNull() && mostrada == recurso) return nombre;
    }
    return QStringLiteral("(ninguno)");
}

// "StyleBar" of a part as a text: "sin propiedad" when the part carries none,
// "sin valor" when it holds the empty value.
std::string EstiloDe(const QWidget& ventana, const char* parte) {
    const QObject* hallada = ventana.findChild<QObject*>(QString::fromLatin1(parte));
    if (hallada == nullptr) return "sin parte";
    const bool declarada = hallada->metaObject()->indexOfProperty("StyleBar") >= 0;
    if (!declarada && !hallada->dynamicPropertyNames().contains("StyleBar")) return "sin propiedad";
    const QVariant valor = hallada->property("StyleBar");
    return valor.isValid() ? valor.toString().toStdString() : "sin valor";
}

std::string EstilosDe(const QWidget& ventana) {
    return EstiloDe(ventana, "UtilQvo1") + " | " + EstiloDe(ventana, "TBarRep1") + " | " +
           EstiloDe(ventana, "Util0011");
}

// Each test gets its own settings folder and a clean program-wide state, and
// leaves the framework objects as it found them.
class DecorarFormulario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        CargarRecursosPrograma();
        ObjIni().FijarCarpeta(carpeta.path());
        BarrasPlanas = 1.0;
    }
    void TearDown() override {
        Unico<ClsFormularios>::Sustituir(nullptr);
        Unico<ClsIni>::Sustituir(nullptr);
        BarrasPlanas = QVariant();
    }

    void EscribirIni(std::string_view contenido) {
        QFile archivo(carpeta.filePath(QStringLiteral("CN000pr.INI")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(archivo.write(contenido.data(), qsizetype(contenido.size())), qsizetype(contenido.size()));
    }

    // Decorates `ventana` with a pending event posted beforehand; true when
    // the decoration let the event loop process it.
    bool DecorarConEventoPendiente(QWidget* ventana) {
        QObject receptor;
        bool procesado = false;
        QMetaObject::invokeMethod(&receptor, [&procesado] { procesado = true; }, Qt::QueuedConnection);
        Decorar_Formulario(ventana);
        return procesado;
    }

    static void PonerIcono(QWidget& ventana, const QString& nombre) {
        ventana.setWindowIcon(QIcon(QStringLiteral(":/iconos/") + nombre));
    }

    QTemporaryDir carpeta;
    OperadorGuionado operadorGuionado;  // anything shown would be recorded
};

// --- The icon ---------------------------------------------------------------------

struct CasoIcono {
    const char* nombre;
    std::optional<std::string_view> ini;  // the settings file; none when absent
    const char* esperado;                 // the icon the window ends with
};

void PrintTo(const CasoIcono& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

const std::string kValorMuyLargo = "[Iconos]\r\nIconoDelSistema=" + std::string(70000, 'X') + "\r\n";

const CasoIcono kCasosIcono[] = {
    {"SinArchivoDeConfiguracion", std::nullopt, "ICONQUILTARMC"},
    {"SinLaEntrada", "[Iconos]\r\nOtroIcono=ICONOCLIENTES\r\n"sv, "ICONQUILTARMC"},
    {"SeccionSinClaves", "[Iconos]\r\n[General]\r\nIconoDelSistema=ICONOCLIENTES\r\n"sv, "ICONQUILTARMC"},
    {"IconoNombrado", "[Iconos]\r\nIconoDelSistema=ICONOCLIENTES\r\n"sv, "ICONOCLIENTES"},
    {"IconoNombradoEnMinusculas", "[iconos]\r\nicononodelsistema=x\r\nIconoDelSistema=iconoproveedores\r\n"sv,
     "ICONOPROVEEDORES"},
    {"IconoDesconocidoDejaElQueTenia", "[Iconos]\r\nIconoDelSistema=NOEXISTE\r\n"sv, "ICONOCOPIA"},
    {"NombreVacioDejaElQueTenia", "[Iconos]\r\nIconoDelSistema=\r\n"sv, "ICONOCOPIA"},
    {"NombreConRutaDejaElQueTenia", "[Iconos]\r\nIconoDelSistema=../iconos/ICONOCLIENTES\r\n"sv, "ICONOCOPIA"},
    {"ValorMuyLargoDejaElQueTenia", kValorMuyLargo, "ICONOCOPIA"},
    {"MarcaDeOrdenUtf8", "\xEF\xBB\xBF[Iconos]\r\nIconoDelSistema=ICONOARTICULOS\r\n"sv, "ICONOARTICULOS"},
    {"FinesDeLineaUnix", "[General]\nA=1\n[Iconos]\nIconoDelSistema=ICONOCONTACTOS\n"sv, "ICONOCONTACTOS"},
    {"FinesDeLineaMezclados", "[General]\r\nA=1\r[Iconos]\nIconoDelSistema=ICONOEXPORTAR\r\n"sv, "ICONOEXPORTAR"},
};

class DecorarIcono : public DecorarFormulario, public ::testing::WithParamInterface<CasoIcono> {};

TEST_P(DecorarIcono, TomaElIconoDeLaConfiguracionOConservaElQueTenia) {
    if (GetParam().ini) EscribirIni(*GetParam().ini);
    VentanaSinPartes ventana;
    PonerIcono(ventana, kIconoPrevio);
    ASSERT_EQ(IconoMostrado(ventana), kIconoPrevio);

    Decorar_Formulario(&ventana);

    EXPECT_EQ(IconoMostrado(ventana).toStdString(), GetParam().esperado);
    EXPECT_EQ(operadorGuionado.eventos.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Casos, DecorarIcono, ::testing::ValuesIn(kCasosIcono),
                         [](const ::testing::TestParamInfo<CasoIcono>& info) {
                             return std::string(info.param.nombre);
                         });

TEST_F(DecorarFormulario, ElNombreDelIconoQuedaEnLaPropiedadIcon) {
    EscribirIni("[Iconos]\r\nIconoDelSistema=ICONOIMPORTAR\r\n");
    VentanaSinPartes ventana;

    Decorar_Formulario(&ventana);

    EXPECT_EQ(ventana.property("Icon").toString(), QStringLiteral("ICONOIMPORTAR"));
}

TEST_F(DecorarFormulario, LecturaFallidaConservaElIconoYSigue) {
    Unico<ClsIni>::Sustituir(std::make_unique<IniQueFalla>());
    VentanaConBarras ventana;
    PonerIcono(ventana, kIconoPrevio);

    const bool procesado = DecorarConEventoPendiente(&ventana);

    EXPECT_EQ(IconoMostrado(ventana), kIconoPrevio);
    EXPECT_EQ(EstilosDe(ventana), "1 | 1 | 1");
    EXPECT_TRUE(ventana.property("Preparado").toBool());
    EXPECT_TRUE(procesado);
}

// Every icon the program ships is a 32 × 32 picture of at most 16 colours.
TEST_F(DecorarFormulario, LosIconosDelProgramaSonDe32Por32Y16Colores) {
    const QDir iconos(QStringLiteral(":/iconos"));
    const QStringList nombres = iconos.entryList(QDir::Files);
    EXPECT_GE(nombres.size(), 12) << nombres.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(nombres.contains(QStringLiteral("ICONQUILTARMC")));
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        const QImage imagen = QImage(iconos.filePath(nombre)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_EQ(imagen.size(), QSize(32, 32));
        QSet<QRgb> colores;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (qAlpha(imagen.pixel(x, y)) != 0) colores.insert(imagen.pixel(x, y));
        EXPECT_LE(colores.size(), 16);
    }
}

// --- The toolbar parts ----------------------------------------------------------

struct CasoBarras {
    const char* nombre;
    QVariant barrasPlanas;
    const char* estilos;  // "UtilQvo1 | TBarRep1 | Util0011" afterwards
};

void PrintTo(const CasoBarras& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

const CasoBarras kCasosBarras[] = {
    {"BarrasPlanas", QVariant(1.0), "1 | 1 | 1"},
    {"BarrasNormales", QVariant(0.0), "0 | 0 | 0"},
    {"OtroNumero", QVariant(2.5), "2.5 | 2.5 | 2.5"},
    // The empty value reaches each part as it is: the dynamic property is
    // removed (it reads back empty), a QVariant property holds it, a number
    // property takes its type's default.
    {"SinValor", QVariant(), "sin propiedad | sin valor | 0"},
};

class DecorarBarras : public DecorarFormulario, public ::testing::WithParamInterface<CasoBarras> {};

TEST_P(DecorarBarras, CadaParteRecibeBarrasPlanas) {
    BarrasPlanas = GetParam().barrasPlanas;
    VentanaConBarras ventana;
    ASSERT_EQ(EstilosDe(ventana), "7 | 7 | 7");

    const bool procesado = DecorarConEventoPendiente(&ventana);

    EXPECT_EQ(EstilosDe(ventana), GetParam().estilos);
    EXPECT_EQ(IconoMostrado(ventana), QStringLiteral("ICONQUILTARMC"));
    EXPECT_TRUE(ventana.property("Preparado").toBool());
    EXPECT_TRUE(procesado);
}

INSTANTIATE_TEST_SUITE_P(Casos, DecorarBarras, ::testing::ValuesIn(kCasosBarras),
                         [](const ::testing::TestParamInfo<CasoBarras>& info) {
                             return std::string(info.param.nombre);
                         });

// The copy dialog's case: no parts at all.
TEST_F(DecorarFormulario, VentanaSinPartesRecibeIconoYPreparacion) {
    VentanaSinPartes ventana;

    const bool procesado = DecorarConEventoPendiente(&ventana);

    EXPECT_EQ(IconoMostrado(ventana), QStringLiteral("ICONQUILTARMC"));
    EXPECT_TRUE(ventana.property("Preparado").toBool());
    EXPECT_TRUE(ventana.dynamicPropertyNames().contains("Icon"));
    EXPECT_FALSE(ventana.dynamicPropertyNames().contains("StyleBar"));
    EXPECT_TRUE(procesado);
}

TEST_F(DecorarFormulario, PartesAusentesOSinEstiloNoImpidenLasDemas) {
    BarrasPlanas = 0.0;
    QWidget ventana;
    auto* sinEstilo = new QToolBar(&ventana);
    sinEstilo->setObjectName(QStringLiteral("UtilQvo1"));
    auto* conEstilo = new QToolBar(&ventana);
    conEstilo->setObjectName(QStringLiteral("Util0011"));
    conEstilo->setProperty("StyleBar", 1.0);

    const bool procesado = DecorarConEventoPendiente(&ventana);

    EXPECT_EQ(EstilosDe(ventana), "sin propiedad | sin parte | 0");
    EXPECT_TRUE(procesado);
}

TEST_F(DecorarFormulario, PartesSeEncuentranSinDistinguirMayusculas) {
    QWidget ventana;
    auto* parte = new QToolBar(&ventana);
    parte->setObjectName(QStringLiteral("tbarrep1"));
    parte->setProperty("StyleBar", 0.0);

    Decorar_Formulario(&ventana);

    EXPECT_EQ(parte->property("StyleBar"), QVariant(1.0));
}

TEST_F(DecorarFormulario, PreparacionFallidaNoImpideLasBarras) {
    Unico<ClsFormularios>::Sustituir(std::make_unique<FormulariosQueFallan>());
    VentanaConBarras ventana;

    const bool procesado = DecorarConEventoPendiente(&ventana);

    EXPECT_FALSE(ventana.property("Preparado").isValid());
    EXPECT_EQ(EstilosDe(ventana), "1 | 1 | 1");
    EXPECT_EQ(IconoMostrado(ventana), QStringLiteral("ICONQUILTARMC"));
    EXPECT_TRUE(procesado);
}

TEST_F(DecorarFormulario, SinVentanaNoFalla) {
    EXPECT_TRUE(DecorarConEventoPendiente(nullptr));
}

// --- The suite's main frame ------------------------------------------------------

struct CasoClase {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> crear;
    bool soloIcono;
};

void PrintTo(const CasoClase& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

template <class Ventana>
std::function<std::unique_ptr<QWidget>()> Crear() {
    return [] { return std::make_unique<Ventana>(); };
}

const CasoClase kCasosClase[] = {
    {"FrmMdi", Crear<FrmMdi>(), true},
    {"FRMMDI", Crear<FRMMDI>(), true},
    {"frmmdi", Crear<frmmdi>(), true},
    {"FrmMDIEnUnEspacioDeNombres", Crear<suite::FrmMDI>(), true},
    {"FrmMdiHija", Crear<FrmMdiHija>(), false},
    {"VentanaConBarras", Crear<VentanaConBarras>(), false},
};

class DecorarSegunClase : public DecorarFormulario, public ::testing::WithParamInterface<CasoClase> {};

TEST_P(DecorarSegunClase, ElMarcoPrincipalSoloRecibeElIcono) {
    const std::unique_ptr<QWidget> ventana = GetParam().crear();
    const bool soloIcono = GetParam().soloIcono;

    const bool procesado = DecorarConEventoPendiente(ventana.get());

    EXPECT_EQ(IconoMostrado(*ventana), QStringLiteral("ICONQUILTARMC"));
    EXPECT_EQ(ventana->property("Preparado").toBool(), !soloIcono);
    EXPECT_EQ(EstilosDe(*ventana), soloIcono ? "7 | 7 | 7" : "1 | 1 | 1");
    EXPECT_EQ(procesado, !soloIcono);
}

INSTANTIATE_TEST_SUITE_P(Casos, DecorarSegunClase, ::testing::ValuesIn(kCasosClase),
                         [](const ::testing::TestParamInfo<CasoClase>& info) {
                             return std::string(info.param.nombre);
                         });

}  // namespace

#include "test_decorar_formulario.moc"
