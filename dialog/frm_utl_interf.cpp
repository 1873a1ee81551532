#include "dialog/frm_utl_interf.h"

#include "copy/actualizar_datos.h"
#include "copy/lista_interfaces.h"
#include "dialog/codigo_tecla.h"
#include "dialog/menu_intercambio.h"
#include "dialog/obj_formularios.h"
#include "dialog/recursos_programa.h"
#include "framework/obj_utiles.h"
#include "framework/operador.h"
#include "framework/texto.h"
#include "framework/trampas.h"
#include "dialog/decorar_formulario.h"
#include "startup/inicio_sistema.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace Global {
::FrmUtlInterf* FrmUtlInterf = nullptr;
}  // namespace Global

namespace {

// "Esturctura" is the suite's own spelling of the caption, kept as the
// operator has always seen it: do not correct it.
const QString kCaption = QStringLiteral("Copia de Esturctura entre Interfaces");
const QString kLeyenda = QStringLiteral(
    "Debe Seleccionar Una Interface e Ingresar el Nuevo Nombre con el que desea Identificarla");
const QString kAvisoNombreVacio =
    QStringLiteral("Debe Informar el Nuevo código al que copiará la Estructura de cash-flow");
const QString kIconoGuardado = QStringLiteral(":/iconos/ICONQUILTARMC");
const QString kContextoDescarga = QStringLiteral("Unload");

// The window stores sizes in twips; the screen has 15 twips per pixel.
constexpr int kTwipsPorPixel = 15;

QRect EnTwips(int izquierda, int arriba, int ancho, int alto) {
    return {izquierda / kTwipsPorPixel, arriba / kTwipsPorPixel, ancho / kTwipsPorPixel, alto / kTwipsPorPixel};
}

// A fixed-size window with caption, system menu and close box only.
constexpr Qt::WindowFlags kMarco = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont FuenteLista() {
    QFont fuente(QStringLiteral("Courier New"));
    fuente.setStyleHint(QFont::TypeWriter);
    fuente.setPointSizeF(8.25);
    fuente.setWeight(QFont::Normal);
    fuente.setItalic(false);
    fuente.setUnderline(false);
    fuente.setStrikeOut(false);
    return fuente;
}

QPushButton* Boton(QWidget* ventana, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* boton = new QPushButton(texto, ventana);
    boton->setObjectName(QLatin1String(nombre));
    boton->setGeometry(lugar);
    // Neither button is the window's default: Enter presses nothing.
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

QLabel* Etiqueta(QWidget* ventana, const char* nombre, const QRect& lugar) {
    auto* etiqueta = new QLabel(ventana);
    etiqueta->setObjectName(QLatin1String(nombre));
    etiqueta->setGeometry(lugar);
    etiqueta->setFocusPolicy(Qt::NoFocus);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return etiqueta;
}

}  // namespace

FrmUtlInterf::FrmUtlInterf(QWidget* padre) : QWidget(padre, kMarco) {
    CargarRecursosPrograma();
    setObjectName(QStringLiteral("FrmUtlInterf"));
    setWindowTitle(kCaption);
    setFixedSize(9270 / kTwipsPorPixel, 3210 / kTwipsPorPixel);
    // The controls' sizes were made for the suite's 8.25-point window font:
    // at a desktop's larger default, "Nuevo Nombre" no longer fits its label.
    QFont fuente = font();
    fuente.setPointSizeF(8.25);
    setFont(fuente);
    CrearControles();
    FijarOrdenTabulacion();
    ConectarManejadores();
}

FrmUtlInterf::~FrmUtlInterf() {
    if (Global::FrmUtlInterf == this) Global::FrmUtlInterf = nullptr;
}

void FrmUtlInterf::CrearControles() {
    const QPixmap iconoGuardado(kIconoGuardado);
    setWindowIcon(QIcon(iconoGuardado));

    auto* caja = new QLineEdit(this);
    caja->setObjectName(QStringLiteral("txtfields"));
    caja->setProperty("Index", 0);
    caja->setGeometry(EnTwips(5040, 2040, 4215, 285));
    caja->installEventFilter(this);
    txtfields.push_back(caja);

    CmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("&Cancelar"), EnTwips(7080, 2760, 1455, 255));
    CmdAceptar = Boton(this, "CmdAceptar", QStringLiteral("&Aceptar"), EnTwips(5400, 2760, 1455, 255));

    LstCash = new QListWidget(this);
    LstCash->setObjectName(QStringLiteral("LstCash"));
    LstCash->setGeometry(EnTwips(0, 120, 4935, 3000));
    LstCash->setSelectionMode(QAbstractItemView::SingleSelection);
    LstCash->setSortingEnabled(false);
    LstCash->setUniformItemSizes(true);
    LstCash->setFont(FuenteLista());
    // Export and import hang from the list's context menu; the layout stays.
    new MenuIntercambio(*LstCash, *this, *this);

    Image1 = Etiqueta(this, "Image1", EnTwips(6960, 240, 480, 480));
    Image1->setPixmap(iconoGuardado);

    lblLeyenda = Etiqueta(this, "lblLeyenda", EnTwips(5040, 840, 3855, 855));
    lblLeyenda->setText(kLeyenda);
    lblLeyenda->setWordWrap(true);

    Label1 = Etiqueta(this, "Label1", EnTwips(5040, 1800, 1200, 195));
    Label1->setText(QStringLiteral("Nuevo Nombre"));

    LstCash->setFocus();
}

void FrmUtlInterf::FijarOrdenTabulacion() {
    setTabOrder(LstCash, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, txtfields[0]);
}

void FrmUtlInterf::ConectarManejadores() {
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { EjecutarManejador([this] { CmdAceptar_Click(); }); });
    connect(CmdCancelar, &QPushButton::clicked, this,
            [this] { EjecutarManejador([this] { CmdCancelar_Click(); }); });
}

void FrmUtlInterf::Form_Load() {
    Inicio_Sistema();
    ObjFormularios().AjustarFormulario(this, false);
    Decorar_Formulario(this);
    Inicializa();
}

void FrmUtlInterf::Form_Unload(int& /*Cancel*/) {
    const std::function<void()> pasos[] = {
        [this] { hide(); },
        [] {
            // The window being unloaded is this one: closing it again only
            // confirms the close already under way.
            if (Global::FrmUtlInterf != nullptr) Global::FrmUtlInterf->close();
        },
        [] { Global::FrmUtlInterf = nullptr; },
        [] { operador().TerminarPrograma(0); },
    };
    for (const auto& paso : pasos)
        if (ConReintento(kContextoDescarga, paso) == Desenlace::Anulado) return;
}

void FrmUtlInterf::CmdAceptar_Click() {
    if (Datos_Validos()) Actualizar_Datos();
}

void FrmUtlInterf::CmdCancelar_Click() {
    close();
}

void FrmUtlInterf::txtfields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
    if (KeyCode == 0) Campo_Valida(*txtfields.at(static_cast<std::size_t>(Index)));
}

void FrmUtlInterf::Inicializa() {
    txtfields[0]->setText(QString());
    Error_Validacion = false;
    LstCash->clear();

    // The names go into the list in one go; when a row fails, those read
    // before it are listed all the same.
    QStringList nombres;
    try {
        LeerNombresInterfaces([&nombres](const QString& nombre) { nombres << nombre; });
    } catch (...) {
        LstCash->addItems(nombres);
        throw;
    }
    LstCash->addItems(nombres);
    LstCash->setCurrentRow(-1);
    LstCash->clearSelection();
}

void FrmUtlInterf::Campo_Valida(QLineEdit& caja) {
    Error_Validacion = false;
    if (QuitarEspacios(caja.text()).isEmpty()) {
        operador().MsgBox(kAvisoNombreVacio, Estilo::Critico, TituloAviso);
        Error_Validacion = true;
    }
}

bool FrmUtlInterf::Datos_Validos() {
    for (QLineEdit* caja : txtfields) {
        Campo_Valida(*caja);
        if (Error_Validacion) return false;
    }
    return true;
}

void FrmUtlInterf::Actualizar_Datos() {
    ::Actualizar_Datos(*this);
}

QString FrmUtlInterf::NuevoNombre() const {
    return txtfields[0]->text();
}

QString FrmUtlInterf::InterfaceSeleccionada() const {
    // The list may have a current item that is not selected (the focus
    // alone sets one); only a selected item names the source interface.
    const QList<QListWidgetItem*> elegidos = LstCash->selectedItems();
    return elegidos.isEmpty() ? QString() : elegidos.front()->text();
}

void FrmUtlInterf::closeEvent(QCloseEvent* evento) {
    int cancelar = 0;
    EjecutarManejador([&] { Form_Unload(cancelar); });
    if (cancelar != 0)
        evento->ignore();
    else
        evento->accept();
}

bool FrmUtlInterf::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        for (QLineEdit* caja : txtfields) {
            if (caja != objeto) continue;
            const auto& tecla = static_cast<const QKeyEvent&>(*evento);
            const int indice = caja->property("Index").toInt();
            EjecutarManejador([&] {
                txtfields_KeyDown(indice, CodigoTecla(tecla), EstadoMayusculas(tecla.modifiers()));
            });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
