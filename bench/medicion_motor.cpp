/*
 * Runs one engine's whole measurement. For each size, this process connects, creates the benchmark
 * schema and fills the source interface. It then disconnects and hands the timing of the copies to
 * a child process, and repeats that through a delay relay when the options ask for it. Afterwards
 * it fills the header table and times the list in this process. Any failure stops the measurements
 * and is kept as the result's error text. The tables are dropped in a separate step that runs
 * whether or not the measurements failed.
 */
#include "bench/medicion_motor.h"

#include "bench/carga_lista.h"
#include "bench/esquema_bench.h"
#include "bench/proceso_hijo.h"
#include "framework/conexion.h"
#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/obj_datos.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Progress goes to standard error and is flushed at once, so it stays apart from the report on
// standard output and shows before long steps finish.
void Aviso(const QString& texto) {
    std::fprintf(stderr, "utlbench: %s\n", qPrintable(texto));
    std::fflush(stderr);
}

QString VersionMotor(MotorBench motor) {
    if (motor == MotorBench::Sqlite) return QStringLiteral("SQLite %1").arg(QLatin1String(sqlite3_libversion()));
    const QString producto = motor == MotorBench::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("MariaDB");
    try {
        const std::unique_ptr<Cursor> version =
            ObjDatos().ConexionAbierta().AbrirCursor(QStringLiteral("SELECT VERSION()"));
        // Only the first column of the first row is used; with no row, or when the query raises
        // ErrorSistema, the label is the bare product name.
        if (version->Siguiente()) return QStringLiteral("%1 over ODBC: %2").arg(producto, version->Valor(0).toString());
    } catch (const ErrorSistema&) {
        // The version is only a label of the report.
    }
    return producto;
}

void CrearArchivoSqlite(const QString& ruta) {
    if (QFile::exists(ruta)) return;
    QFile archivo(ruta);  // an empty file is an empty SQLite database
    if (!archivo.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create " + ruta.toStdString());
}

}  // namespace

ResultadoMotor MedirMotor(MotorBench motor, const QString& destino, const OpcionesBench& opciones) {
    ResultadoMotor resultado;
    resultado.motor = motor;
    const EsquemaBench esquema(motor);
    try {
        if (motor == MotorBench::Sqlite) CrearArchivoSqlite(destino);
        for (long long hijas : opciones.tamanos) {
            Aviso(QStringLiteral("%1: writing an interface of %2 child rows").arg(NombreMotor(motor)).arg(hijas));
            // The connection is reopened for each size because the previous size disconnected so
            // that the child had the database to itself.
            ConectarBench(motor, destino);
            resultado.version = VersionMotor(motor);
            esquema.Crear();
            esquema.LlenarInterface(InterfaceOrigen, hijas);
            // The child has the database to itself.
            ObjDatos().Desconectar();
            Aviso(QStringLiteral("%1: copying %2 child rows, %3 rounds").arg(NombreMotor(motor)).arg(hijas).arg(opciones.rondas));
            // The distance part starts empty and is filled below only for ODBC engines with the
            // relay turned on.
            resultado.tamanos.push_back({hijas, MedirEnHijo(motor, hijas, destino, opciones.rondas), std::nullopt});
            if (motor != MotorBench::Sqlite && opciones.distancia) {
                Aviso(QStringLiteral("%1: the same through a relay that adds %2 ms each way")
                          .arg(NombreMotor(motor))
                          .arg(DemoraIdaMs));
                const DsnConRelevo lejos(destino);
                MedidaDistancia distancia;
                distancia.copiaLejos = MedirEnHijo(motor, hijas, lejos.DsnLejano(), opciones.rondas);
                distancia.listaCercaNs = MedirListaPrograma(motor, destino, opciones.rondas);
                distancia.listaLejosNs = MedirListaPrograma(motor, lejos.DsnLejano(), opciones.rondas);
                resultado.tamanos.back().distancia = std::move(distancia);
            }
        }
        if (opciones.cabecerasLista > 0) {
            Aviso(QStringLiteral("%1: listing %2 interfaces").arg(NombreMotor(motor)).arg(opciones.cabecerasLista));
            ConectarBench(motor, destino);
            resultado.version = VersionMotor(motor);
            esquema.Crear();
            esquema.LlenarCabeceras(opciones.cabecerasLista);
            resultado.nombresLista = opciones.cabecerasLista;
            resultado.listaNs = MedirCargaLista(opciones.rondas, opciones.cabecerasLista);
        }
    } catch (const std::exception& error) {
        resultado.error = QString::fromUtf8(error.what());
        Aviso(QStringLiteral("%1: %2").arg(NombreMotor(motor), resultado.error));
    }
    // Reconnects first because the measurements may have ended disconnected, either after a
    // child's turn or after an error.
    try {
        ConectarBench(motor, destino);
        esquema.Eliminar();
    } catch (const std::exception& error) {
        Aviso(QStringLiteral("%1: the benchmark's tables stay: %2").arg(NombreMotor(motor), QString::fromUtf8(error.what())));
    }
    ObjDatos().Desconectar();
    return resultado;
}
