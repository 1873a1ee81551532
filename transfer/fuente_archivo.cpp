#include "transfer/fuente_archivo.h"

#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "transfer/lector_adelantado.h"
#include "transfer/valor_destino.h"

namespace {

// The target's types of the file's columns of the interface's table
// `indice`, in the file's order; none when the file has no such table.
QList<QMetaType> TiposDelArchivo(const CabeceraIntercambio& cabecera, std::size_t indice, const ColumnasDestino& destino) {
    QList<QMetaType> tipos;
    for (const TablaIntercambio& tabla : cabecera.tablas) {
        if (tabla.nombre != TablasInterface()[indice].tabla) continue;
        for (const ColumnaIntercambio& columna : tabla.columnas) {
            const int enDestino = destino.Indice(columna.nombre);
            tipos << (enDestino >= 0 ? destino.tipos[enDestino] : QMetaType());
        }
    }
    return tipos;
}

// The file's value `valor` as the target column of type `tipo` takes it;
// `error` says why it cannot.
QVariant ValorDelArchivo(QVariant valor, QMetaType tipo, bool fechasComoTexto, QString& error) {
    if (valor.isNull() && valor.metaType().id() != QMetaType::QByteArray) return QVariant(tipo);
    // The same text the date would be stored as, without reading and
    // writing it again.
    if (fechasComoTexto && tipo.id() == QMetaType::QDate && valor.metaType().id() == QMetaType::QString &&
        EsFechaIso(valor.toString()))
        return valor;
    return ValorParaDestino(std::move(valor), tipo, error);
}

}  // namespace

// The rows of one table: the reader's rows while they belong to it.
class FuenteArchivo::FilasTabla : public FilasOrigen {
public:
    FilasTabla(LectorAdelantado& lector, std::size_t indice, const ColumnasDestino& destino)
        : lector_(lector), indice_(indice) {
        for (qsizetype i = 0; i < lector.Cabecera().tablas.size(); ++i)
            if (lector.Cabecera().tablas[i].nombre == TablasInterface()[indice].tabla) tablaArchivo_ = static_cast<int>(i);
        // The file's columns, then the target's columns the file lacks.
        if (tablaArchivo_ >= 0)
            for (const ColumnaIntercambio& columna : lector.Cabecera().tablas[tablaArchivo_].columnas)
                nombres_ << columna.nombre;
        tipos_ = TiposDelArchivo(lector.Cabecera(), indice, destino);
        enArchivo_ = static_cast<int>(nombres_.size());
        for (qsizetype i = 0; i < destino.nombres.size(); ++i) {
            bool esta = false;
            for (const QString& nombre : std::as_const(nombres_))
                esta = esta || nombre.trimmed().compare(destino.nombres[i].trimmed(), Qt::CaseInsensitive) == 0;
            if (esta) continue;
            nombres_ << destino.nombres[i];
            tipos_ << destino.tipos[i];
        }
        bof_ = FinDatos();
    }

    bool BOF() const override { return bof_; }
    bool FinDatos() const override {
        return lector_.Terminado() || lector_.Tabla() < 0 || lector_.TablaInterface() != indice_;
    }
    void MoverSiguiente() override { lector_.Siguiente(); }
    int CantidadCampos() const override { return static_cast<int>(nombres_.size()); }
    QString NombreCampo(int indice) const override { return nombres_.at(indice); }
    QMetaType TipoCampo(int indice) const override { return tipos_.at(indice); }

    QVariant Valor(int indice) const override {
        if (FinDatos()) throw ErrorSistema(NumeroError::LlamadaNoValida, QStringLiteral("No hay fila actual."));
        const QMetaType tipo = tipos_.at(indice);
        if (indice >= enArchivo_) return QVariant(tipo);
        // Converted on the reading thread; a value that did not fit is told
        // here, when the row is stored, after every row before it.
        const QString error = lector_.Error(indice);
        if (!error.isEmpty())
            throw ErrorSistema(NumeroError::BaseDatos,
                               QStringLiteral("La columna %1 de la tabla %2 no admite el valor de la línea %3 del "
                                              "archivo: %4")
                                   .arg(nombres_.at(indice), TablasInterface()[indice_].tabla)
                                   .arg(lector_.Linea())
                                   .arg(error));
        return lector_.Valores().at(indice);
    }

    qint64 Linea() const override { return lector_.Linea(); }

private:
    LectorAdelantado& lector_;
    std::size_t indice_;
    int tablaArchivo_ = -1;
    int enArchivo_ = 0;
    QStringList nombres_;
    QList<QMetaType> tipos_;
    bool bof_ = true;
};

FuenteArchivo::FuenteArchivo(LectorAdelantado& lector, const std::array<ColumnasDestino, 5>& destino,
                             bool fechasComoTexto)
    : lector_(lector), destino_(destino) {
    // Each value is converted to its target column's type on the reading
    // thread, as the row is read.
    std::array<QList<QMetaType>, 5> tipos;
    for (std::size_t i = 0; i < tipos.size(); ++i) tipos[i] = TiposDelArchivo(lector.Cabecera(), i, destino[i]);
    lector_.Preparar([tipos, fechasComoTexto](std::size_t tabla, QVariantList& valores, QStringList& errores) {
        const QList<QMetaType>& deTabla = tipos[tabla];
        for (qsizetype c = 0; c < valores.size() && c < deTabla.size(); ++c) {
            QString error;
            // Moved out and back: a value that fits as it is is not copied.
            valores[c] = ValorDelArchivo(std::move(valores[c]), deTabla.at(c), fechasComoTexto, error);
            if (error.isEmpty()) continue;
            if (errores.isEmpty()) errores.resize(valores.size());
            errores[c] = error;
        }
    });
}

FuenteArchivo::~FuenteArchivo() = default;

void FuenteArchivo::Abrir(PasosCopia&) {
    // The file is open already; its first row is read when the first table
    // asks for it.
}

FilasOrigen* FuenteArchivo::Filas(std::size_t indice) {
    if (!leida_) {
        lector_.Siguiente();
        leida_ = true;
    }
    // Rows of earlier tables that were not taken (a header row stops the
    // header's table) are passed over.
    while (!lector_.Terminado() && lector_.TablaInterface() < indice) lector_.Siguiente();
    actual_ = std::make_unique<FilasTabla>(lector_, indice, destino_[indice]);
    return actual_.get();
}

void FuenteArchivo::Terminar() {
    if (!leida_) {
        lector_.Siguiente();
        leida_ = true;
    }
    while (lector_.Siguiente()) {
    }
}
