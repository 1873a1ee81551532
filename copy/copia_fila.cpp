/*
 * CopiaFila turns each source row into a new row of one interface table. On the first row,
 * Preparar matches the source columns to the table's and gives each column its rule. Directa may
 * then open an InsercionDirecta that stores rows straight from the source cursor. Otherwise Copiar
 * builds a FilaNueva for each row, first in one go and, if a value fails, column by column under
 * PasosCopia. Both paths share columnas_ and columnasFila_, which are built once.
 */
#include "copy/copia_fila.h"

#include <algorithm>

#include "copy/filas_origen.h"
#include "copy/pasos_copia.h"
#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"
#include "framework/obj_utiles.h"
#include "framework/texto.h"

CopiaFila::CopiaFila(const TablaInterface& tabla, QString nuevoNombre)
    : tabla_(tabla), nuevoNombre_(std::move(nuevoNombre)) {}

CopiaFila::~CopiaFila() = default;

void CopiaFila::Preparar(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos) {
    // This is set before anything can fail, so a failed match is not tried again on later rows.
    preparada_ = true;
    int cantidad = 0;
    pasos.Paso([&] { cantidad = origen.CantidadCampos(); });
    for (int i = 0; i < cantidad; ++i) {
        Columna columna;
        pasos.Paso([&] {
            columna.nombreOrigen = origen.NombreCampo(i);
            columna.tipo = origen.TipoCampo(i);
            const QString limpio = QuitarEspacios(columna.nombreOrigen);
            // The key column is recognised trimmed and without regard to case; Exporta is
            // recognised only on the header table.
            if (limpio.compare(tabla_.columnaClave, Qt::CaseInsensitive) == 0)
                columna.regla = Regla::Clave;
            else if (tabla_.esCabecera && limpio.compare(ColumnaExporta, Qt::CaseInsensitive) == 0)
                columna.regla = Regla::Exporta;
        });
        // For the key, the table's own key name is looked up rather than the source's spelling of
        // it.
        const QString enTabla = destino.Destino().ColumnaDeTabla(
            columna.regla == Regla::Clave ? tabla_.columnaClave : columna.nombreOrigen);
        // An empty enTabla leaves posicion at -1. That makes todasEnTabla_ false, so Copiar takes
        // the column-by-column path, where this column raises CampoInexistente.
        if (!enTabla.isEmpty()) {
            // A later column of the same name overwrites the earlier one.
            columna.posicion = static_cast<int>(columnasFila_.indexOf(enTabla));
            if (columna.posicion < 0) {
                columna.posicion = static_cast<int>(columnasFila_.size());
                columnasFila_ << enTabla;
            }
        }
        columnas_.push_back(std::move(columna));
    }
    // This flag decides both whether a direct insertion is tried and whether Copiar tries its
    // one-go path.
    todasEnTabla_ = std::all_of(columnas_.begin(), columnas_.end(), [](const Columna& c) { return c.posicion >= 0; });
}

void CopiaFila::AbrirDirecta(const FilasOrigen& origen, Recordset& destino) {
    const Cursor* lector = origen.Lector();
    // A direct insertion needs a source cursor, a place for every column and at least one column.
    if (lector == nullptr || !todasEnTabla_ || columnasFila_.isEmpty()) return;
    // The rules of ValorNuevo, said once: what the key holds, and what
    // takes the place of a Null in each column.
    std::vector<ColumnaDirecta> valores(columnasFila_.size());
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i) {
        const Columna& columna = columnas_[i];
        // When several source columns share a place, the later column's rule replaces the earlier
        // one's, as in Copiar.
        ColumnaDirecta& valor = valores[columna.posicion];
        valor = {};
        switch (columna.regla) {
        case Regla::Clave:
            valor.fijo = nuevoNombre_;
            break;
        case Regla::Exporta:
            valor.origen = i;
            valor.siNulo = QVariant::fromValue<short>(0);
            break;
        case Regla::Valor:
            valor.origen = i;
            // The empty value of the type is worked out once, from a default variant of the
            // column's type, rather than once per row.
            valor.siNulo = ObjUtiles().ValorNoNulo(QVariant(columna.tipo), columna.tipo);
            break;
        }
    }
    try {
        directa_ = destino.Destino().AbrirDirecta(*lector, columnasFila_, valores);
    } catch (const ErrorSistema&) {
        // The rows go the common way, where a failure reaches the operator.
        directa_.reset();
    }
}

InsercionDirecta* CopiaFila::Directa(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos) {
    // Preparing and opening happen together on the first call; later calls return the same
    // insertion, or null.
    if (!preparada_) {
        Preparar(origen, destino, pasos);
        AbrirDirecta(origen, destino);
    }
    return directa_.get();
}

QVariant CopiaFila::ValorNuevo(const Columna& columna, const FilasOrigen& origen, int indice) const {
    switch (columna.regla) {
    case Regla::Clave:
        return nuevoNombre_;
    case Regla::Exporta: {
        QVariant valor = origen.Valor(indice);
        // Only a Null is replaced: a source Exporta of 1 stays 1, and a Null becomes the short 0.
        if (valor.isNull()) valor = QVariant::fromValue<short>(0);
        return valor;
    }
    case Regla::Valor:
        break;
    }
    // Any other column goes through ValorNoNulo with the column's type, so a Null takes that
    // type's value.
    return ObjUtiles().ValorNoNulo(origen.Valor(indice), columna.tipo);
}

Recordset::FilaNueva CopiaFila::Copiar(const FilasOrigen& origen, Recordset& destino, PasosCopia& pasos) {
    // Copiar can be reached without Directa ever being called, so it prepares on its own as well.
    if (!preparada_) Preparar(origen, destino, pasos);
    if (todasEnTabla_) {
        // Moving a value changes nothing but the new row: all of them in one
        // go, and only when one fails, again one by one under the operator.
        try {
            // The list is sized by the table's columns, and each source column writes into its own
            // place.
            QVariantList valores(columnasFila_.size());
            for (int i = 0; i < static_cast<int>(columnas_.size()); ++i)
                valores[columnas_[i].posicion] = ValorNuevo(columnas_[i], origen, i);
            return {columnasFila_, std::move(valores)};
        } catch (const ErrorSistema&) {
        }
    }
    // On this path each column is a separate step, so the operator can ignore one failure; the
    // place of an ignored column stays unassigned.
    QVariantList valores(columnasFila_.size());
    std::vector<bool> asignada(columnasFila_.size(), false);
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i) {
        const Columna& columna = columnas_[i];
        pasos.Paso([&] {
            if (columna.posicion < 0) throw CampoInexistente(tabla_.tabla, columna.nombreOrigen);
            valores[columna.posicion] = ValorNuevo(columna, origen, i);
            asignada[columna.posicion] = true;
        });
    }

    Recordset::FilaNueva fila{columnasFila_, std::move(valores)};
    // For example, with table columns {A,B,C} and the step for B ignored, the row keeps only A and
    // C with their values.
    if (std::find(asignada.begin(), asignada.end(), false) != asignada.end()) {
        // Columns whose value was not set stay out of the row, as they would
        // in a new row of the table that nobody filled in.
        Recordset::FilaNueva completa = std::move(fila);
        // The moved-from row is reset before it is rebuilt from the assigned places only.
        fila = {};
        for (qsizetype j = 0; j < completa.columnas.size(); ++j) {
            if (!asignada[j]) continue;
            fila.columnas << completa.columnas[j];
            fila.valores << completa.valores[j];
        }
    }
    return fila;
}
