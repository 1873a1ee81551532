#include "framework/insercion_odbc.h"

#include "framework/enlace_conexion.h"
#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/matriz_parametros_odbc.h"
#include "framework/motor_datos.h"
#include "framework/odbc_api.h"
#include "framework/sentencia_odbc.h"
#include "framework/sql_error.h"

namespace {
// Around the arrays of one call that takes more than one, where the caller
// sets no savepoint of its own.
const QString PuntoArrays = QStringLiteral("utl_arrays");
}  // namespace

InsercionOdbc::InsercionOdbc(const EnlaceConexion& conexion, const QString& tabla, PerfilOdbc perfil)
    : conexion_(conexion), tabla_(tabla), perfil_(std::move(perfil)) {
    CursorOdbc cursor(conexion_, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla_), {}, perfil_);
    for (int i = 0; i < cursor.Columnas(); ++i) columnasTabla_ << cursor.Nombre(i);
}

InsercionOdbc::~InsercionOdbc() = default;

void InsercionOdbc::Fallo(const QString& sql) {
    const ErrorSistema error = ErrorDeOdbc(SQL_HANDLE_STMT, sentencia_->Manejador(), sql);
    // A statement that failed starts afresh: some drivers lose track of it.
    sentencia_.reset();
    preparada_.clear();
    conexion_.TrasFallo();
    throw error;
}

void InsercionOdbc::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    for (const QString& columna : columnas)
        if (!columnasTabla_.contains(columna)) throw CampoInexistente(tabla_, columna);
    if (filas.isEmpty()) return;
    const QString sql = SentenciaInsercion(tabla_, columnas, 1);
    const int porFila = static_cast<int>(columnas.size());
    MatrizParametrosOdbc matriz;
    qsizetype desde = matriz.Llenar(filas, 0, perfil_.filasPorArray, porFila, perfil_.textoUtf8);
    // Outside a transaction every array is stored on its own anyway.
    if (desde == filas.size() || !perfil_.arrayIndivisible || !conexion_.EnTransaccion()) {
        for (;;) {
            EjecutarArray(sql, matriz);
            if (desde == filas.size()) return;
            desde += matriz.Llenar(filas, desde, perfil_.filasPorArray, porFila, perfil_.textoUtf8);
        }
    }
    // Rows too many (or too wide) for one array: the arrays stored before a
    // refused one are undone here, as the caller counts on.
    MotorDatos& motor = conexion_.Motor();
    motor.PonerPuntoGuardado(PuntoArrays);
    try {
        for (;;) {
            EjecutarArray(sql, matriz);
            if (desde == filas.size()) break;
            desde += matriz.Llenar(filas, desde, perfil_.filasPorArray, porFila, perfil_.textoUtf8);
        }
    } catch (const ErrorSistema& error) {
        try {
            motor.VolverAPuntoGuardado(PuntoArrays);
        } catch (const ErrorSistema&) {
            // Rows of the earlier arrays may stay stored: the transaction
            // cannot be trusted any more.
            throw TransaccionPerdida::Por(error);
        }
        throw;
    }
    motor.LiberarPuntoGuardado(PuntoArrays);
}

void InsercionOdbc::EjecutarArray(const QString& sql, MatrizParametrosOdbc& matriz) {
    if (!sentencia_) {
        sentencia_ = std::make_unique<SentenciaOdbc>(conexion_.Base(), sql);
        preparada_.clear();
    }
    if (perfil_.prepararUnaVez && preparada_ != sql) {
        preparada_.clear();
        if (!SQL_SUCCEEDED(PrepararTextoOdbc(sentencia_->Manejador(), sql))) Fallo(sql);
        preparada_ = sql;
    }
    if (!matriz.Enlazar(sentencia_->Manejador())) Fallo(sql);
    // Elsewhere run at once, never prepared under a name: psqlODBC loses
    // track of a prepared plan once a failure has rolled back to a savepoint.
    const SQLRETURN r = perfil_.prepararUnaVez ? SQLExecute(sentencia_->Manejador())
                                               : EjecutarTextoOdbc(sentencia_->Manejador(), sql);
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) Fallo(sql);
    // Some drivers refuse single rows of an array and still report success
    // for the statement.
    if (matriz.FilasRechazadas() > 0) Fallo(sql);
}
