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

// Rows read and not yet written: a few batches at most. The embedded
// engine's rows travel as they are stored and become JSON values on the
// writing thread, unless that thread is behind: then the reading thread
// makes the JSON values of the next batch itself, so that both share the
// work. Other engines' rows travel as JSON values.
struct LoteExportado {
    int tabla = 0;
    bool enJson = false;  // every row of the batch made into JSON values when read
    FilasSqlite crudas;
    std::vector<QJsonArray> filas;

    std::size_t Filas() const { return crudas.Filas() + filas.size(); }
};
constexpr std::size_t FilasPorLote = 256;
constexpr std::size_t LotesEnEspera = 4;
constexpr std::size_t LotesAtrasados = 2;  // the writing thread is behind with this many waiting

// Hands the batch to the writing thread and leaves in its place an empty
// one, given back by that thread when there is one.
void Entregar(TuberiaLotes<LoteExportado>& tuberia, LoteExportado& lote) {
    if (lote.Filas() == 0) return;
    LoteExportado siguiente = tuberia.Recuperar().value_or(LoteExportado{});
    siguiente.tabla = lote.tabla;
    siguiente.crudas.Vaciar();
    siguiente.filas.clear();
    if (!tuberia.Poner(std::exchange(lote, std::move(siguiente)))) {
        tuberia.Esperar();  // throws what stopped the writing
        throw std::logic_error("the interface file's writing stopped");
    }
    lote.enJson = tuberia.EnEspera() >= LotesAtrasados;
    lote.filas.reserve(FilasPorLote);
}

// The current row, as the file writes it or as stored.
void TomarFila(const Recordset& rs, LoteExportado& lote) {
    if (!lote.enJson && lote.crudas.Copiar(rs.Lector())) return;
    QJsonArray fila;
    if (FilaSqliteAJson(rs.Lector(), fila)) {
        lote.filas.push_back(std::move(fila));
        return;
    }
    for (int c = 0; c < rs.CantidadCampos(); ++c) fila.append(ValorAJson(rs.Valor(c)));
    lote.filas.push_back(std::move(fila));
}

void EscribirLote(EscritorIntercambio& escritor, const LoteExportado& lote) {
    for (std::size_t f = 0; f < lote.crudas.Filas(); ++f) escritor.EscribirFilaJson(lote.tabla, lote.crudas.Json(f));
    for (const QJsonArray& fila : lote.filas) escritor.EscribirFilaJson(lote.tabla, fila);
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
    // The rows are read here; a second thread turns them into lines (the
    // embedded engine's rows into JSON values first) and writes them, batch after batch in the order read, and has
    // the device to itself until it ends.
    TuberiaLotes<LoteExportado> tuberia(LotesEnEspera);
    tuberia.Arrancar([&] {
        while (std::optional<LoteExportado> lote = tuberia.Tomar()) {
            EscribirLote(escritor, *lote);
            tuberia.Devolver(std::move(*lote));
        }
    });
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        Recordset& rs = origen[i];
        LoteExportado lote;
        lote.tabla = static_cast<int>(i);
        for (; !rs.FinDatos(); rs.MoverSiguiente()) {
            TomarFila(rs, lote);
            if (lote.Filas() >= FilasPorLote) Entregar(tuberia, lote);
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
