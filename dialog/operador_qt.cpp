/*
 * Implements the Operador calls with Qt message boxes in front of the active window, a progress
 * window it owns, and process termination. MsgBox decodes a style value into icon, buttons and
 * default button. MostrarError offers abort and retry, plus ignore when the step may be skipped,
 * and maps the pressed button back to a Respuesta. At most one progress window exists: starting
 * one destroys the previous one, and advancing or showing does nothing without one. The translator
 * member is created with the operator, so Qt's own texts appear in Spanish while it lives.
 */
#include "dialog/operador_qt.h"

#include "dialog/traduccion_qt.h"
#include "dialog/ventana_progreso.h"
#include "framework/error_sistema.h"
#include "framework/plataforma.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Parts of a message-box style value.
constexpr int kMascaraBotones = 0x0F;
constexpr int kBotonesSiNo = 4;
constexpr int kMascaraIcono = 0x70;
constexpr int kSegundoBotonPorDefecto = 0x100;

QMessageBox::Icon IconoDeEstilo(int estilo) {
    // Example: style 36 gives 36 & 0x70 = 32, the question icon, and 36 & 0x0F = 4 selects
    // "Sí"/"No" in MsgBox.
    switch (estilo & kMascaraIcono) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

void Rotular(QMessageBox& caja, QMessageBox::StandardButton boton, const QString& texto) {
    // button returns null for a button the box lacks, so callers set the standard buttons first.
    caja.button(boton)->setText(texto);
}

}  // namespace

OperadorQt::OperadorQt() : traduccion_(std::make_unique<TraduccionQt>()) {}

OperadorQt::~OperadorQt() = default;

int OperadorQt::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    QMessageBox caja(IconoDeEstilo(estilo), titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    // Any other value in the button part shows the single "Aceptar" button.
    if ((estilo & kMascaraBotones) == kBotonesSiNo) {
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Rotular(caja, QMessageBox::Yes, QStringLiteral("Sí"));
        Rotular(caja, QMessageBox::No, QStringLiteral("No"));
        // The 0x100 bit makes "No" the default; Esc always answers "No".
        caja.setDefaultButton((estilo & kSegundoBotonPorDefecto) ? QMessageBox::No : QMessageBox::Yes);
        caja.setEscapeButton(QMessageBox::No);
        return caja.exec() == QMessageBox::Yes ? Respuesta::Si : Respuesta::No;
    }
    caja.setStandardButtons(QMessageBox::Ok);
    Rotular(caja, QMessageBox::Ok, QStringLiteral("Aceptar"));
    caja.exec();
    return Respuesta::Aceptar;
}

int OperadorQt::MostrarError(const ErrorSistema& error, const QString& contexto, const QString& sinOmitir) {
    // An empty sinOmitir means the step may be skipped, so "Omitir" is offered.
    const bool omitible = sinOmitir.isEmpty();
    QMessageBox::StandardButtons botones = QMessageBox::Abort | QMessageBox::Retry;
    if (omitible) botones |= QMessageBox::Ignore;
    QMessageBox caja(QMessageBox::Critical, contexto,
                     QStringLiteral("Error %1: %2").arg(error.Numero()).arg(error.Descripcion()), botones,
                     QApplication::activeWindow());
    Rotular(caja, QMessageBox::Abort, QStringLiteral("Anular"));
    Rotular(caja, QMessageBox::Retry, QStringLiteral("Reintentar"));
    if (omitible)
        Rotular(caja, QMessageBox::Ignore, QStringLiteral("Omitir"));
    else
        caja.setInformativeText(sinOmitir);
    caja.setDefaultButton(QMessageBox::Abort);
    caja.setEscapeButton(QMessageBox::Abort);
    if (!error.Sentencia().isEmpty()) caja.setDetailedText(error.Sentencia());
    // Esc and the close box act as Abort, which falls to the default case together with Abort
    // itself.
    switch (caja.exec()) {
    case QMessageBox::Retry: return Respuesta::Reintentar;
    case QMessageBox::Ignore: return Respuesta::Omitir;
    default: return Respuesta::Anular;
    }
}

void OperadorQt::ProgresoIniciar(const QString& titulo) {
    // The old window is destroyed before the new one is constructed, because the constructor
    // already shows it.
    progreso_.reset();
    progreso_ = std::make_unique<VentanaProgreso>(titulo, QApplication::activeWindow());
}

void OperadorQt::ProgresoAvanzar(const QString& texto) {
    if (progreso_) progreso_->Avanzar(texto);
}

void OperadorQt::ProgresoFinalizar() {
    progreso_.reset();
}

void OperadorQt::ProgresoVisible(bool visible) {
    if (progreso_) progreso_->setVisible(visible);
}

void OperadorQt::TerminarPrograma(int codigo) {
    plataforma::TerminarProceso(codigo);
}
