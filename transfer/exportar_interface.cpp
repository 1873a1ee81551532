#include "transfer/exportar_interface.h"

#include "copy/tablas_interface.h"
#include "framework/conexion.h"
#include "framework/obj_datos.h"
#include "framework/recordset.h"
#include "framework/texto.h"
#include "transfer/escritor_intercambio.h"
#include "transfer/motor_conexion.h"
#include "transfer/tipos_declarados.h"

namespace {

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
    QVariantList valores;
    for (std::size_t i = 0; i < tablas.size(); ++i) {
        Recordset& rs = origen[i];
        const int columnas = rs.CantidadCampos();
        for (; !rs.FinDatos(); rs.MoverSiguiente()) {
            valores.resize(columnas);
            for (int c = 0; c < columnas; ++c) valores[c] = rs.Valor(c);
            escritor.EscribirFila(static_cast<int>(i), valores);
            if (tablas[i].esCabecera) break;  // only the first header row, as the copy takes it
        }
        resultado.filas[i] = escritor.Filas(static_cast<int>(i));
    }
    escritor.Terminar();
    resultado.fin = ResultadoExportacion::Fin::Exportada;
    return resultado;
}
