/*
 * A second thread fills batches of up to 256 rows from LectorIntercambio, runs the preparation on
 * each row, and puts the batches into a TuberiaLotes of capacity 4. The thread's last batch
 * carries the end marker or the caught exception. On the calling thread, Siguiente takes batches
 * in order and serves their rows by pointer. It hands spent batches back with Devolver, and raises
 * a batch's fault only once that batch's rows are used up.
 */
#include "transfer/lector_adelantado.h"

#include "transfer/lector_intercambio.h"
#include "transfer/tuberia_lotes.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t FilasPorLote = 256;
// Handed to TuberiaLotes as the number of batches it holds.
constexpr std::size_t LotesEnEspera = 4;

}  // namespace

// A row moved out of the reader (TomarValores) together with its position, so it outlives the
// reader's next row.
struct LectorAdelantado::Fila {
    int tabla;
    std::size_t tablaInterface;
    QVariantList valores;
    qint64 linea;
    QStringList errores;  // as the preparation left them
};

// Rows in the file's order, then possibly how the reading ended: the end
// marker (and its line) or a fault.
struct LectorAdelantado::Lote {
    std::vector<Fila> filas;
    bool fin = false;
    qint64 lineaFin = 0;
    // Set in the batch where reading failed; the rows read before the fault stay in that batch.
    std::exception_ptr error;
};

class LectorAdelantado::Tuberia : public TuberiaLotes<Lote> {
public:
    Tuberia() : TuberiaLotes<Lote>(LotesEnEspera) {}
};

LectorAdelantado::LectorAdelantado(LectorIntercambio& lector) : lector_(lector) {}

LectorAdelantado::~LectorAdelantado() = default;

const CabeceraIntercambio& LectorAdelantado::Cabecera() const {
    return lector_.Cabecera();
}

int LectorAdelantado::Tabla() const {
    // -1 with no current row: before the first Siguiente and after the end.
    return fila_ != nullptr ? fila_->tabla : -1;
}

// Needs a current row; FilasTabla::FinDatos tests Terminado and Tabla first, so it never reaches
// this without one.
std::size_t LectorAdelantado::TablaInterface() const {
    return fila_->tablaInterface;
}

void LectorAdelantado::Preparar(Preparacion preparacion) {
    preparacion_ = std::move(preparacion);
}

QString LectorAdelantado::Error(int indice) const {
    // The list stays empty when every value fits, so an index past it means no error.
    if (fila_ == nullptr || indice < 0 || indice >= fila_->errores.size()) return {};
    return fila_->errores.at(indice);
}

const QVariantList& LectorAdelantado::Valores() const {
    // A static empty list, so the reference stays valid when there is no row.
    static const QVariantList ninguno;
    return fila_ != nullptr ? fila_->valores : ninguno;
}

bool LectorAdelantado::Siguiente() {
    if (terminado_) return false;
    if (!tuberia_) {
        tuberia_ = std::make_unique<Tuberia>();
        // The thread refers to this object's pipe, reader and preparation rather than copies,
        // which is why Preparar must come before the first Siguiente.
        tuberia_->Arrancar([&tuberia = *tuberia_, &lector = lector_, &preparacion = preparacion_] {
            for (bool ultimo = false; !ultimo;) {
                Lote lote;
                lote.filas.reserve(FilasPorLote);
                try {
                    while (lote.filas.size() < FilasPorLote && !lote.fin) {
                        if (lector.Siguiente()) {
                            Fila& fila = lote.filas.emplace_back(
                                Fila{lector.Tabla(), lector.TablaInterface(), lector.TomarValores(), lector.Linea(), {}});
                            if (preparacion) preparacion(fila.tablaInterface, fila.valores, fila.errores);
                        } else
                            lote.fin = true, lote.lineaFin = lector.Linea();
                    }
                } catch (...) {
                    // The fault travels in file order, behind the rows already in the batch.
                    lote.error = std::current_exception();
                }
                // No reading after the end marker or a fault.
                ultimo = lote.fin || lote.error;
                // When Poner refuses the batch, the thread ends without closing the pipe.
                if (!tuberia.Poner(std::move(lote))) return;
            }
            tuberia.Cerrar();
        });
    }
    // Cleared first, so a throw or the end leaves no pointer into a batch that is let go.
    fila_ = nullptr;
    while (!lote_ || siguiente_ >= lote_->filas.size()) {
        // Reached only once the batch's rows are used up, so every row before the fault has been
        // served.
        if (lote_ && lote_->error) std::rethrow_exception(lote_->error);
        if (lote_ && lote_->fin) {
            linea_ = lote_->lineaFin;
            terminado_ = true;
            lote_.reset();
            // Joins the second thread once its last batch has been taken.
            tuberia_->Esperar();
            return false;
        }
        std::optional<Lote> otro = tuberia_->Tomar();
        if (!otro) {
            tuberia_->Esperar();  // throws what stopped the second thread
            // Reached only if Esperar returned without raising anything.
            throw std::logic_error("the interface file's rows stopped coming");
        }
        // The batch done with goes back to be let go where it was made.
        if (lote_) tuberia_->Devolver(std::move(*lote_));
        lote_ = std::make_unique<Lote>(std::move(*otro));
        siguiente_ = 0;
    }
    // Example: with 256 rows and `siguiente_` at 255, this serves the last row; the next call
    // takes a new batch.
    fila_ = &lote_->filas[siguiente_++];
    linea_ = fila_->linea;
    return true;
}
