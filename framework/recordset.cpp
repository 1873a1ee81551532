/*
 * Keeps a forward-only reading position over a Cursor, or holds an Insercion; each opening first
 * closes whatever was open. The flags bof_, fin_ and enPrimera_ follow a cursor that cannot go
 * back, and every reading call goes through CursorLeido, so a closed or table-opened recordset
 * raises LlamadaNoValida.
 */
#include "framework/recordset.h"

#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"
#include "framework/texto.h"

namespace {
// Every misuse of the recordset ends here, `que` saying what was wrong.
[[noreturn]] void LlamadaNoValida(const char* que) {
    throw ErrorSistema(NumeroError::LlamadaNoValida,
                       QStringLiteral("Llamada no válida al conjunto de registros: %1").arg(QLatin1String(que)));
}
}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

bool Recordset::Abierto() const {
    return cursor_ || insercion_;
}

void Recordset::Cerrar() {
    cursor_.reset();
    insercion_.reset();
    // A closed recordset reads as both at start and at end, like an empty result.
    bof_ = fin_ = true;
    enPrimera_ = false;
}

void Recordset::AbrirLectura(std::unique_ptr<Cursor> cursor) {
    Cerrar();
    cursor_ = std::move(cursor);
    // The first row is fetched at once, so an empty result shows bof_ = fin_ = true right after
    // opening.
    const bool hayFilas = cursor_->Siguiente();
    bof_ = fin_ = !hayFilas;
    enPrimera_ = hayFilas;
}

void Recordset::AbrirTabla(std::unique_ptr<Insercion> insercion) {
    Cerrar();
    insercion_ = std::move(insercion);
}

const Cursor& Recordset::CursorLeido() const {
    if (!cursor_) LlamadaNoValida("no está abierto sobre una consulta");
    return *cursor_;
}

bool Recordset::BOF() const {
    // Called only for its check.
    CursorLeido();
    return bof_;
}

bool Recordset::FinDatos() const {
    CursorLeido();
    return fin_;
}

void Recordset::MoverPrimero() {
    CursorLeido();
    // A no-op on the first row or on an empty result; after any MoverSiguiente it raises, since
    // the cursor cannot rewind.
    if (!bof_ && !enPrimera_) LlamadaNoValida("el cursor sólo avanza");
}

void Recordset::MoverSiguiente() {
    CursorLeido();
    if (fin_) LlamadaNoValida("no hay más registros");
    enPrimera_ = false;
    fin_ = !cursor_->Siguiente();
}

int Recordset::CantidadCampos() const {
    return CursorLeido().Columnas();
}

QString Recordset::NombreCampo(int indice) const {
    const Cursor& cursor = CursorLeido();
    if (indice < 0 || indice >= cursor.Columnas()) LlamadaNoValida("campo fuera de rango");
    return cursor.Nombre(indice);
}

QMetaType Recordset::TipoCampo(int indice) const {
    const Cursor& cursor = CursorLeido();
    if (indice < 0 || indice >= cursor.Columnas()) LlamadaNoValida("campo fuera de rango");
    return cursor.Tipo(indice);
}

QVariant Recordset::Valor(int indice) const {
    const Cursor& cursor = CursorLeido();
    if (indice < 0 || indice >= cursor.Columnas()) LlamadaNoValida("campo fuera de rango");
    if (fin_) LlamadaNoValida("no hay registro actual");
    return cursor.Valor(indice);
}

QVariant Recordset::Valor(const QString& nombre) const {
    const Cursor& cursor = CursorLeido();
    const QString buscado = QuitarEspacios(nombre);
    // The first column whose trimmed name matches wins, so duplicate names resolve to the
    // leftmost.
    for (int i = 0; i < cursor.Columnas(); ++i)
        if (QuitarEspacios(cursor.Nombre(i)).compare(buscado, Qt::CaseInsensitive) == 0) return Valor(i);
    throw ErrorSistema(NumeroError::ElementoNoEncontrado,
                       QStringLiteral("No se encontró el campo «%1» en el registro.").arg(nombre));
}

Insercion& Recordset::Destino() {
    if (!insercion_) LlamadaNoValida("no está abierto sobre una tabla");
    return *insercion_;
}
