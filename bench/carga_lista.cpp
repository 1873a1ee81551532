/*
 * Times repeated loads of the list of interfaces. A local Ventana wraps either the real window,
 * when its header can be included, or a bare QListWidget filled by LeerNombresInterfaces; both
 * variants offer the same three members, so the timing loop is the same for either. Each round
 * times Cargar plus the event processing that lays out and paints the list. After each round, the
 * list's count is checked against the expected number of names.
 */
#include "bench/carga_lista.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QString>
#include <stdexcept>

#if __has_include("dialog/frm_utl_interf.h")
#include "dialog/frm_utl_interf.h"
#define UTL_BENCH_VENTANA 1
#else
#include "copy/lista_interfaces.h"
#define UTL_BENCH_VENTANA 0
#endif

namespace {

#if UTL_BENCH_VENTANA
// The window itself, with the list it fills.
class Ventana {
public:
    Ventana() { ventana_.show(); }
    void Cargar() { ventana_.Inicializa(); }
    // The list is found by its object name; if the window has no child of that name this is null,
    // which the caller reports as -1 names.
    const QListWidget* Lista() const { return ventana_.findChild<QListWidget*>(QStringLiteral("LstCash")); }

private:
    FrmUtlInterf ventana_;
};
#else
// Without the window: the reading the window runs, into a list set up like
// the window's.
class Ventana {
public:
    Ventana() {
        lista_.setUniformItemSizes(true);
        lista_.show();
    }
    void Cargar() {
        lista_.clear();
        QStringList nombres;
        // The names are gathered first and then added in a single addItems call.
        LeerNombresInterfaces([&nombres](const QString& nombre) { nombres << nombre; });
        lista_.addItems(nombres);
    }
    const QListWidget* Lista() const { return &lista_; }

private:
    QListWidget lista_;
};
#endif

}  // namespace

std::vector<qint64> MedirCargaLista(int veces, long long esperadas) {
    Ventana ventana;
    // Lets the show() done in the constructor settle, so the first timed load does not also pay
    // for the first paint of the empty window.
    QCoreApplication::processEvents();
    std::vector<qint64> tiempos;
    for (int vez = 0; vez < veces; ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        ventana.Cargar();
        QCoreApplication::processEvents();  // lay out and paint the filled list
        tiempos.push_back(reloj.nsecsElapsed());
        const QListWidget* lista = ventana.Lista();
        // The time is recorded before this check, but a wrong count throws, so no times are
        // returned for any round.
        if (lista == nullptr || lista->count() != esperadas)
            throw std::runtime_error(QStringLiteral("the list shows %1 names, %2 expected")
                                         .arg(lista != nullptr ? lista->count() : -1)
                                         .arg(esperadas)
                                         .toStdString());
    }
    return tiempos;
}
