/*
 * A thin connection over its engine object. Most calls pass straight to motor_, while the
 * connection keeps the transaction flag, the command time-out, a cache of stored table names and
 * the UTF-8 answer. The engine is built from *this and reaches the connection through
 * EnlaceConexion.
 */
#include "framework/conexion.h"

#include "framework/cursor.h"
#include "framework/error_sistema.h"
#include "framework/insercion.h"
#include "framework/motor_datos.h"
#include "framework/motores.h"

Conexion::Conexion(QString nombreConexion) : nombre_(std::move(nombreConexion)) {
    motor_ = CrearMotor(*this);
}

Conexion::~Conexion() = default;

// The free forms of cursor.h and insercion.h, defined with the connection
// they reach, so that the readers and writers do not depend on it.
std::unique_ptr<Cursor> AbrirCursor(const Conexion& conexion, const QString& sql, const QVariantList& parametros) {
    return conexion.AbrirCursor(sql, parametros);
}

std::unique_ptr<Insercion> AbrirInsercion(const Conexion& conexion, const QString& tabla) {
    return conexion.AbrirInsercion(tabla);
}

QSqlDatabase Conexion::Base() const {
    return QSqlDatabase::database(nombre_, false);
}

std::unique_ptr<Cursor> Conexion::AbrirCursor(const QString& sql, const QVariantList& parametros) const {
    return motor_->AbrirCursor(sql, parametros);
}

std::unique_ptr<Insercion> Conexion::AbrirInsercion(const QString& tabla) const {
    return motor_->AbrirInsercion(tabla);
}

QString Conexion::NombreTabla(const QString& tabla) const {
    // The cache key is trimmed and lower-cased, so " Clientes" and "CLIENTES" share one entry. The
    // engine is still asked with the trimmed name in its own case.
    const QString clave = tabla.trimmed().toLower();
    auto encontrado = nombresTabla_.constFind(clave);
    if (encontrado != nombresTabla_.constEnd()) return *encontrado;
    QString almacenado = motor_->NombreAlmacenado(tabla.trimmed());
    if (almacenado.isEmpty()) return tabla;  // the database's own error will tell, at the statement
    // Only names that were found are cached, so a table missing now is looked up again on the next
    // call.
    nombresTabla_.insert(clave, almacenado);
    return almacenado;
}

bool Conexion::NecesitaPuntosGuardado() const {
    return motor_->NecesitaPuntosGuardado();
}

bool Conexion::AdmitePuntosGuardado() const {
    return motor_->AdmitePuntosGuardado();
}

bool Conexion::TextoEnUtf8() const {
    // -1 means not asked yet; the engine's answer is stored as 1 or 0 and is never asked again.
    if (textoEnUtf8_ < 0) textoEnUtf8_ = motor_->TextoEnUtf8() ? 1 : 0;
    return textoEnUtf8_ == 1;
}

PerfilOdbc Conexion::Perfil() const {
    return motor_->Perfil();
}

bool Conexion::TransaccionAbierta() const {
    return motor_->TransaccionAbierta();
}

void Conexion::IniciarTransaccion() {
    motor_->IniciarTransaccion();
    enTransaccion_ = true;
}

void Conexion::ConfirmarTransaccion() {
    try {
        motor_->ConfirmarTransaccion();
    } catch (const TransaccionPerdida&) {
        enTransaccion_ = false;
        throw;
    }
    enTransaccion_ = false;
}

void Conexion::DeshacerTransaccion() {
    // The flag is cleared before the engine call, so it is false even when the rollback throws.
    enTransaccion_ = false;
    motor_->DeshacerTransaccion();
}

void Conexion::ReservarNombre(const QString& nombre) {
    motor_->ReservarNombre(nombre);
}

void Conexion::TiempoComando(int segundos) {
    tiempoComando_ = segundos;
    motor_->TiempoComando(segundos);
}

void Conexion::Ejecutar(const QString& sql, const QVariantList& parametros) const {
    motor_->Ejecutar(sql, parametros);
}

void Conexion::TrasFallo() const {
    motor_->TrasFallo(enTransaccion_);
}

bool Conexion::Caida() const {
    return motor_->ConexionCaida();
}
