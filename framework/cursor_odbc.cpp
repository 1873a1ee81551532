/*
 * Runs a query through the ODBC interface and serves its rows a block at a time. The constructor
 * binds parameters, executes, describes the columns, prepares the block and binds one buffer per
 * column, in that order. Siguiente advances through BloquesOdbc, and Valor reads the block's
 * current row. Every failure ends in Fallo, which takes the driver's error, closes the statement,
 * ends the block, calls the connection's TrasFallo and throws.
 */
#include "framework/cursor_odbc.h"

#include "framework/enlace_conexion.h"
#include "framework/error_sistema.h"
#include "framework/odbc_api.h"
#include "framework/odbc_bloques.h"
#include "framework/odbc_columnas.h"
#include "framework/odbc_parametros.h"
#include "framework/sentencia_odbc.h"
#include "framework/sql_error.h"

#include <memory>
#include <vector>

struct CursorOdbc::Estado {
    PerfilOdbc perfil;
    ParametrosOdbc parametros;
    std::vector<ColumnaOdbc> columnas;
    BloquesOdbc bloques;
    // Declared last, so that the statement goes before the buffers bound to it.
    std::unique_ptr<SentenciaOdbc> propia;

    SQLHSTMT Sentencia() const { return propia->Manejador(); }
};

bool CursorOdbc::Admite(const EnlaceConexion& conexion) {
    return ManejadorOdbc(conexion.Base()) != nullptr;
}

PerfilOdbc CursorOdbc::PerfilDe(const EnlaceConexion& conexion) {
    return conexion.Perfil();
}

CursorOdbc::CursorOdbc(const EnlaceConexion& conexion, const QString& sql, const QVariantList& parametros)
    : CursorOdbc(conexion, sql, parametros, PerfilDe(conexion)) {}

CursorOdbc::CursorOdbc(const EnlaceConexion& conexion, const QString& sql, const QVariantList& parametros,
                       PerfilOdbc perfil)
    : conexion_(conexion), sql_(sql), estado_(std::make_unique<Estado>()) {
    Estado& e = *estado_;
    e.perfil = std::move(perfil);
    e.propia = std::make_unique<SentenciaOdbc>(conexion.Base(), sql_);
    // Parameters are bound before execution; the profile's textoUtf8 decides how text values are
    // handed to the driver.
    if (!e.parametros.Enlazar(e.Sentencia(), parametros, e.perfil.textoUtf8)) Fallo();
    // Without it, a driver that reads long values from a block's first row
    // only reads a row at a time.
    if (!e.perfil.posicionaEnBloque) BloquesOdbc::PedirCursorMovil(e.Sentencia());
    const SQLRETURN r = EjecutarTextoOdbc(e.Sentencia(), sql_);
    // No data: a statement that changed no rows, and returns none.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) Fallo();
    if (!DescribirColumnasOdbc(e.Sentencia(), e.perfil, e.columnas)) Fallo();
    // With no result columns nothing is bound, so the constructor returns before Preparar.
    if (e.columnas.empty()) {
        e.bloques.Terminar();  // a statement that returns no rows
        return;
    }
    // FilasPorBloque (100) is only what is asked for. The columns are bound with the count read
    // back from bloques, which may be smaller.
    if (!e.bloques.Preparar(e.Sentencia(), e.propia->ManejadorConexion(), SQLULEN(FilasPorBloque),
                            e.perfil.posicionaEnBloque))
        Fallo();
    if (!EnlazarColumnasOdbc(e.Sentencia(), e.columnas, e.bloques.FilasPorBloque())) Fallo();
}

CursorOdbc::~CursorOdbc() = default;

bool CursorOdbc::Siguiente() {
    Estado& e = *estado_;
    switch (e.bloques.Siguiente(e.Sentencia(), e.columnas)) {
    case BloquesOdbc::Paso::Fila:
        return true;
    case BloquesOdbc::Paso::Fin:
        return false;
    case BloquesOdbc::Paso::Fallo:
        break;
    }
    // Reached only on Paso::Fallo; Fallo never returns.
    Fallo();
}

void CursorOdbc::Fallo() {
    Estado& e = *estado_;
    // Taken first, because later ODBC calls on the handle clear its diagnostics.
    const ErrorSistema error = ErrorDeOdbc(SQL_HANDLE_STMT, e.Sentencia(), sql_);
    // Whether the statement closes or not, the error to report is the one above.
    SQLFreeStmt(e.Sentencia(), SQL_CLOSE);
    e.bloques.Terminar();
    conexion_.TrasFallo();
    throw error;
}

int CursorOdbc::FilasPorLectura() const {
    return static_cast<int>(estado_->bloques.FilasPorBloque());
}

int CursorOdbc::FilasTraidasDeNuevo() const {
    return static_cast<int>(estado_->bloques.FilasTraidasDeNuevo());
}

int CursorOdbc::Columnas() const {
    return static_cast<int>(estado_->columnas.size());
}

QString CursorOdbc::Nombre(int columna) const {
    // No range check: columna must lie between 0 and Columnas() - 1, as in Tipo and Valor.
    return estado_->columnas[std::size_t(columna)].nombre;
}

QMetaType CursorOdbc::Tipo(int columna) const {
    return estado_->columnas[std::size_t(columna)].forma.tipo;
}

QVariant CursorOdbc::Valor(int columna) const {
    // Reads the block's current row, so the value has meaning only after Siguiente returned true.
    return estado_->bloques.Valor(estado_->columnas[std::size_t(columna)]);
}
