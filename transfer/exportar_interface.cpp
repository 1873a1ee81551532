#include "transfer/exportar_interface.h"

#include "copy/tablas_interface.h"
#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"
#include "framework/texto.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/fila_sqlite_json.h"
#include "transfer/motor_conexion.h"
#include "transfer/tipos_declarados.h"
#include "transfer/tuberia_lotes.h"
#include "transfer/valor_intercambio.h"

#include <QJsonArray>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Rows read and not yet written: a few batches at most.
struct LoteExportado {
    int tabla;
    std::vector<QJsonArray> filas;
};
constexpr std::size_t FilasPorLote = 256;
constexpr std::size_t LotesEnEspera = 4;

void Entregar(TuberiaLotes<LoteExportado>& tuberia, LoteExportado& lote) {
    if (lote.filas.empty()) return;
    if (!tuberia.Poner(std::exchange(lote, {lote.tabla, {}}))) {
        tuberia.Esperar();  // throws what stopped the writing
        throw std::logic_error("the interface file's writing stopped");
    }
    lote.filas.reserve(FilasPorLote);
}

// The current row's values as the file writes them.
QJsonArray FilaActual(const Recordset& rs) {
    QJsonArray fila;
    if (!FilaSqliteAJson(rs.Lector(), fila))
        for (int c = 0; c < rs.CantidadCampos(); ++c) fila.append(ValorAJson(rs.Valor(c)));
    return fila;
}

long long FilasDe(const TablaInterface& tabla, const QString& nombre) {
    Recordset rs;
    ObjDatos().AbrirRecordset(rs, tabla.Conteo(), Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura,
                              Ado::ComandoSinEspecificar, {nombre});
    return rs.FinDatos() ? 0 : rs.Valor(0).toLongLong();
}

TablaIntercambio DescribirTabla(Conexion& conexion, const TablaInterface& tabla, const Recordset& rs) {
    QStringList nombres;
    QList<QMetaType> tipos;
    for (int i = 0; i < rs.CantidadCampos(); ++i) {
        nombres << rs.NombreCampo(i);
        tipos << rs.TipoCampo(i);
    }
    const QStringList declarados = TiposDeclarados(conexion, tabla.tabla, nombres, tipos);
    TablaIntercambio descripcion{tabla.tabla, {}};
    for (qsizetype i = 0; i < nombres.size(); ++i) descripcion.columnas.append({nombres[i], declarados[i]});
    return descripcion;
}

}  // namespace

ResultadoExportacion ExportarInterface(const QString& nombreLeido, QIODevice& salida) {
    ResultadoExportacion resultado;
    resultado.nombre = QuitarEspacios(nombreLeido);
    const QString& nombre = resultado.nombre;
    if (nombre.isEmpty()) return resultado;

    long long total = 0;
    for (const TablaInterface& tabla : TablasInterface()) total += FilasDe(tabla, nombre);
    if (total == 0) {
        resultado.fin = ResultadoExportacion::Fin::NoExiste;
        return resultado;
    }

    Conexion& conexion = ObjDatos().ConexionAbierta();
    CabeceraIntercambio cabecera;
    cabecera.interface = nombre;
    cabecera.motor = NombreMotor(conexion);
    cabecera.programa = FormatoIntercambio::Programa;

    // The tables' columns go in the header, before any row: every selection
    // is open first, as the copy opens them.
    std::array<Recordset, 5> origen;
    const auto& tablas = TablasInterface();
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        ObjDatos().AbrirRecordset(origen[i], tablas[i].Seleccion(), Ado::CursorSoloAdelante, Ado::BloqueoSoloLectura,
                                  Ado::ComandoSinEspecificar, {nombre});
        cabecera.tablas.append(DescribirTabla(conexion, tablas[i], origen[i]));
    }

    EscritorIntercambio escritor(salida);
    escritor.EscribirCabecera(cabecera);
    // The rows are read and turned into JSON values here; a second thread
    // writes them as lines, batch after batch in the order read, and has
    // the device to itself until it ends.
    TuberiaLotes<LoteExportado> tuberia(LotesEnEspera);
    tuberia.Arrancar([&] {
        while (std::optional<LoteExportado> lote = tuberia.Tomar()) {
            for (const QJsonArray& fila : lote->filas) escritor.EscribirFilaJson(lote->tabla, fila);
            tuberia.Devolver(std::move(*lote));
        }
    });
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        Recordset& rs = origen[i];
        LoteExportado lote{static_cast<int>(i), {}};
        for (; !rs.FinDatos(); rs.MoverSiguiente()) {
            lote.filas.push_back(FilaActual(rs));
            if (lote.filas.size() >= FilasPorLote) Entregar(tuberia, lote);
            if (tablas[i].esCabecera) break;  // only the first header row, as the copy takes it
        }
        Entregar(tuberia, lote);
    }
    tuberia.Cerrar();
    tuberia.Esperar();
    for (std::size_t i = 0; i < tablas.size(); ++i) resultado.filas[i] = escritor.Filas(static_cast<int>(i));
    escritor.Terminar();
    resultado.fin = ResultadoExportacion::Fin::Exportada;
    return resultado;
}
