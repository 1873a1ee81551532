#include "framework/insercion_odbc.h"

#include "framework/conexion.h"
#include "framework/cursor_odbc.h"
#include "framework/error_sistema.h"
#include "framework/matriz_parametros_odbc.h"
#include "framework/odbc_api.h"
#include "framework/sentencia_odbc.h"
#include "framework/sql_error.h"

InsercionOdbc::InsercionOdbc(const Conexion& conexion, const QString& tabla, PerfilOdbc perfil)
    : conexion_(conexion), tabla_(tabla), perfil_(std::move(perfil)) {
    CursorOdbc cursor(conexion_, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla_), {}, perfil_);
    for (int i = 0; i < cursor.Columnas(); ++i) columnasTabla_ << cursor.Nombre(i);
}

InsercionOdbc::~InsercionOdbc() = default;

void InsercionOdbc::Fallo(const QString& sql) {
    const ErrorSistema error = ErrorDeOdbc(SQL_HANDLE_STMT, sentencia_->Manejador(), sql);
    // A statement that failed starts afresh: some drivers lose track of it.
    sentencia_.reset();
    conexion_.TrasFallo();
    throw error;
}

void InsercionOdbc::Insertar(const QStringList& columnas, const QList<QVariantList>& filas) {
    for (const QString& columna : columnas)
        if (!columnasTabla_.contains(columna)) throw CampoInexistente(tabla_, columna);
    if (filas.isEmpty()) return;
    const QString sql = SentenciaInsercion(tabla_, columnas, 1);
    if (!sentencia_) sentencia_ = std::make_unique<SentenciaOdbc>(conexion_.Base(), sql);
    MatrizParametrosOdbc matriz;
    for (qsizetype desde = 0; desde < filas.size();) {
        const qsizetype tomadas =
            matriz.Llenar(filas, desde, FilasPorArray, static_cast<int>(columnas.size()), perfil_.textoUtf8);
        if (!matriz.Enlazar(sentencia_->Manejador())) Fallo(sql);
        // Run at once, never prepared under a name: psqlODBC loses track of
        // a prepared plan once a failure has rolled back to a savepoint.
        const SQLRETURN r = EjecutarTextoOdbc(sentencia_->Manejador(), sql);
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) Fallo(sql);
        // Some drivers refuse single rows of an array and still report
        // success for the statement.
        if (matriz.FilasRechazadas() > 0) Fallo(sql);
        desde += tomadas;
    }
}
