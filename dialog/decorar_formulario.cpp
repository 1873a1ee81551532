/*
 * Decorates a window. It sets the icon named in the program's INI file and, unless the window's
 * class is FRMMDI, prepares the window through ObjFormularios and sets StyleBar to BarrasPlanas on
 * three named parts. Each statement runs in its own SinErrores call; the helpers report what goes
 * wrong as ErrorSistema, with the platform's numbers. Parts are matched by exact name first, then
 * without regard to case. Icon resources are matched without regard to case only.
 */
#include "dialog/decorar_formulario.h"

#include "dialog/obj_formularios.h"
#include "dialog/recursos_programa.h"

#include "framework/error_sistema.h"
#include "framework/obj_ini.h"
#include "framework/trampas.h"
#include "startup/globales.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMetaObject>
#include <QPixmap>
#include <QWidget>

#include <array>

namespace {

// The platform's numbers for the failures a decoration statement can meet.
constexpr int kObjetoRequerido = 91;
constexpr int kPropiedadNoAdmitida = 438;
constexpr int kRecursoNoEncontrado = 326;
constexpr int kControlNoEncontrado = 730;

// A folder of the Qt resource system, as the leading colon marks it.
const QString kCarpetaIconos = QStringLiteral(":/iconos");
const QString kClaseSinBarras = QStringLiteral("FRMMDI");
constexpr const char* kPropiedadEstilo = "StyleBar";
// The parts are handled one by one, so a missing part raises its own 730 while the others still
// get their style.
constexpr std::array kPartesConBarras = {"UtilQvo1", "TBarRep1", "Util0011"};

QWidget& VentanaDada(QWidget* ventana) {
    if (ventana == nullptr)
        throw ErrorSistema(kObjetoRequerido, QStringLiteral("No se indicó la ventana que se decora."));
    return *ventana;
}

// The window's class name, without the namespaces it is declared in.
QString NombreDeClase(const QWidget& ventana) {
    const QString calificado = QString::fromLatin1(ventana.metaObject()->className());
    const qsizetype separador = calificado.lastIndexOf(QLatin1String("::"));
    // For "ns::FrmUtlInterf" the separator is at 2, and slicing from 4 leaves "FrmUtlInterf".
    return separador < 0 ? calificado : calificado.sliced(separador + 2);
}

// The picture of the icon resource `nombre`. Resource names are compared
// without regard to case, as the platform compares them.
QIcon IconoDeRecursos(const QString& nombre) {
    CargarRecursosPrograma();
    const QDir carpeta(kCarpetaIconos);
    QString hallado;
    if (!nombre.isEmpty()) {
        // The first file in the listing that matches, ignoring case, wins.
        for (const QString& recurso : carpeta.entryList(QDir::Files)) {
            if (recurso.compare(nombre, Qt::CaseInsensitive) == 0) {
                hallado = recurso;
                break;
            }
        }
    }
    // An empty name reaches here too, because the loop is skipped, and it gets the same 326.
    if (hallado.isEmpty())
        throw ErrorSistema(kRecursoNoEncontrado,
                           QStringLiteral("No se encontró el icono «%1» en los recursos del programa.").arg(nombre));
    const QPixmap imagen(carpeta.filePath(hallado));
    if (imagen.isNull())
        throw ErrorSistema(kRecursoNoEncontrado,
                           QStringLiteral("No se pudo cargar el icono «%1» de los recursos del programa.").arg(nombre));
    return QIcon(imagen);
}

// The window's part named `nombre`: an exact name first, else one that
// differs only in letter case.
QObject& Parte(QWidget& ventana, const QString& nombre) {
    if (QObject* exacta = ventana.findChild<QObject*>(nombre)) return *exacta;
    // findChildren searches every descendant, not only direct children, and returns the first
    // match in its order.
    for (QObject* parte : ventana.findChildren<QObject*>())
        if (parte->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return *parte;
    throw ErrorSistema(kControlNoEncontrado, QStringLiteral("La ventana no tiene la parte «%1».").arg(nombre));
}

void FijarEstiloBarra(QWidget& ventana, const QString& nombreParte) {
    QObject& parte = Parte(ventana, nombreParte);
    const bool declarada = parte.metaObject()->indexOfProperty(kPropiedadEstilo) >= 0;
    const bool dinamica = parte.dynamicPropertyNames().contains(kPropiedadEstilo);
    // setProperty on a name that does not exist would quietly add a dynamic property, so an absent
    // one is refused here first.
    if (!declarada && !dinamica)
        throw ErrorSistema(kPropiedadNoAdmitida,
                           QStringLiteral("La parte «%1» no tiene la propiedad «StyleBar».").arg(nombreParte));
    // setProperty reports success only for a declared property.
    if (!parte.setProperty(kPropiedadEstilo, BarrasPlanas) && declarada)
        throw ErrorSistema(kPropiedadNoAdmitida,
                           QStringLiteral("La parte «%1» no admite ese valor de «StyleBar».").arg(nombreParte));
}

}  // namespace

void Decorar_Formulario(QWidget* ventana) {
    QString nombreIcono;
    SinErrores([&] {
        // If the read fails, nombreIcono stays empty and the icon step then raises 326.
        nombreIcono = ObjIni().LeerIni(QStringLiteral("CN000pr.INI"), QStringLiteral("Iconos"),
                                       QStringLiteral("IconoDelSistema"), QStringLiteral("ICONQUILTARMC"));
    });
    SinErrores([&] {
        // The icon is loaded before the window is checked, so a missing icon is what gets reported
        // even when the window is null.
        const QIcon icono = IconoDeRecursos(nombreIcono);
        QWidget& decorada = VentanaDada(ventana);
        decorada.setWindowIcon(icono);
        // The name is kept on the window as the dynamic property "Icon", next to the picture.
        decorada.setProperty("Icon", nombreIcono);
    });

    // A test that fails counts as holding: the decoration goes on.
    bool sinBarras = false;
    SinErrores([&] {
        // A window of class "app::FrmMdi" matches, because namespaces are stripped and case is
        // ignored.
        sinBarras = NombreDeClase(VentanaDada(ventana)).compare(kClaseSinBarras, Qt::CaseInsensitive) == 0;
    });
    // A window of class FRMMDI keeps its icon but gets neither the preparation nor the bar styles.
    if (sinBarras) return;

    SinErrores([&] { ObjFormularios().PrepararFormulario(ventana); });
    for (const char* nombreParte : kPartesConBarras)
        SinErrores([&] { FijarEstiloBarra(VentanaDada(ventana), QString::fromLatin1(nombreParte)); });
    // Pending events are processed before returning, under its own SinErrores call like every
    // other step.
    SinErrores([] { QCoreApplication::processEvents(); });
}
