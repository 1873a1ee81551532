#include "transfer/fuente_archivo.h"

#include "copy/tablas_interface.h"
#include "framework/error_sistema.h"
#include "transfer/lector_adelantado.h"
#include "transfer/valor_destino.h"

// The rows of one table: the reader's rows while they belong to it.
class FuenteArchivo::FilasTabla : public FilasOrigen {
public:
    FilasTabla(LectorAdelantado& lector, std::size_t indice, const ColumnasDestino& destino, bool fechasComoTexto)
        : lector_(lector), indice_(indice), fechasComoTexto_(fechasComoTexto) {
        for (qsizetype i = 0; i < lector.Cabecera().tablas.size(); ++i)
            if (lector.Cabecera().tablas[i].nombre == TablasInterface()[indice].tabla) tablaArchivo_ = static_cast<int>(i);
        // The file's columns, then the target's columns the file lacks.
        if (tablaArchivo_ >= 0)
            for (const ColumnaIntercambio& columna : lector.Cabecera().tablas[tablaArchivo_].columnas) {
                nombres_ << columna.nombre;
                const int enDestino = destino.Indice(columna.nombre);
                tipos_ << (enDestino >= 0 ? destino.tipos[enDestino] : QMetaType());
            }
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
        const QVariant& valor = lector_.Valores().at(indice);
        if (valor.isNull() && valor.metaType().id() != QMetaType::QByteArray) return QVariant(tipo);
        // The same text the date would be stored as, without reading and
        // writing it again.
        if (fechasComoTexto_ && tipo.id() == QMetaType::QDate && valor.metaType().id() == QMetaType::QString &&
            EsFechaIso(valor.toString()))
            return valor;
        QString error;
        QVariant convertido = ValorParaDestino(valor, tipo, error);
        if (!error.isEmpty())
            throw ErrorSistema(NumeroError::BaseDatos,
                               QStringLiteral("La columna %1 de la tabla %2 no admite el valor de la línea %3 del "
                                              "archivo: %4")
                                   .arg(nombres_.at(indice), TablasInterface()[indice_].tabla)
                                   .arg(lector_.Linea())
                                   .arg(error));
        return convertido;
    }

    qint64 Linea() const override { return lector_.Linea(); }

private:
    LectorAdelantado& lector_;
    std::size_t indice_;
    bool fechasComoTexto_;
    int tablaArchivo_ = -1;
    int enArchivo_ = 0;
    QStringList nombres_;
    QList<QMetaType> tipos_;
    bool bof_ = true;
};

FuenteArchivo::FuenteArchivo(LectorAdelantado& lector, const std::array<ColumnasDestino, 5>& destino,
                             bool fechasComoTexto)
    : lector_(lector), destino_(destino), fechasComoTexto_(fechasComoTexto) {}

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
    actual_ = std::make_unique<FilasTabla>(lector_, indice, destino_[indice], fechasComoTexto_);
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
