#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Conexion;
class Recordset;

// The suite's data object: it owns the program's one database connection.
//
// `BaseDatos` names either an SQLite file (a value with a path separator, or
// ending in .db, .sqlite or .sqlite3), opened with the embedded engine, or an
// ODBC data source, opened with `Usuario` and `Clave` as its credentials and
// `Servidor`, when given, as its server.
class ClsDatos {
public:
    ClsDatos();
    virtual ~ClsDatos();

    virtual void Servidor(const QString& valor) { servidor_ = valor; }
    virtual QString Servidor() const { return servidor_; }
    virtual void BaseDatos(const QString& valor) { baseDatos_ = valor; }
    virtual QString BaseDatos() const { return baseDatos_; }
    virtual void Usuario(const QString& valor) { usuario_ = valor; }
    virtual QString Usuario() const { return usuario_; }
    virtual void Clave(const QString& valor) { clave_ = valor; }
    virtual QString Clave() const { return clave_; }

    virtual bool Conectado() const;

    // Opens the connection from the values above. Afterwards Conectado tells
    // whether it opened; when it did not, MotivoDesconexion says why (the
    // driver's reason; never the password).
    virtual void Conectar(bool exclusivo, int modo);
    QString MotivoDesconexion() const { return motivo_; }
    void Desconectar();

    // The open connection; error 5 when there is none.
    virtual Conexion& ConexionAbierta();

    // Sets the command time-out of the open connection (Conexion::TiempoComando)
    // and keeps it for a connection opened again.
    void TiempoComando(int segundos);

    // The name under which the database stores `tabla` (Conexion::NombreTabla).
    virtual QString NombreTabla(const QString& tabla);

    // The operations below reach the database. When one of them fails
    // because the server went away (and came back) since the last one, the
    // connection is opened again, once, and the operation runs again there;
    // when that cannot be done, the failure says so. Never inside a
    // transaction: that is lost with the connection.

    // Opens `rs` on `fuente`: a query (its rows are read forward) or a bare
    // table name (new rows are added to it). `parametros` are bound to the
    // query's placeholders in order.
    virtual void AbrirRecordset(Recordset& rs, const QString& fuente, int tipoCursor, int tipoBloqueo,
                                int opciones, const QVariantList& parametros = {});
    virtual void CerrarRecordset(Recordset& rs);

    // Runs a statement that returns no rows, with bound values.
    virtual void EjecutarSQL(const QString& sql, const QVariantList& parametros = {});

    // True when a row of `tabla` holds `valor` in `columna`. For a text
    // (tipo 8) the stored value is compared with its surrounding blanks
    // removed, as every name of the program is.
    virtual bool ExisteRegistro(const QString& tabla, const QVariant& valor, const QString& columna,
                                int tipo = 8, const QString& condicion = {});

    // A text that identifies the connection to the query-definition object.
    virtual QString EnlaceConsultas() const;

    // True when `baseDatos` names an SQLite file rather than an ODBC data source.
    static bool NombraArchivoSqlite(const QString& baseDatos);

private:
    // The connection's own state; Conectado() may be answered otherwise by
    // a derived object.
    bool HayConexion() const;
    void ConectarSqlite();
    void ConectarOdbc();
    void Reconectar();
    template <typename Operacion>
    auto ConReconexion(Operacion operacion);

    QString servidor_, baseDatos_, usuario_, clave_;
    QString motivo_;
    std::unique_ptr<Conexion> conexion_;
    std::optional<int> tiempoComando_;
    bool conexionPerdida_ = false;
};

ClsDatos& ObjDatos();

// ADO's numbers for the cursor, lock and command arguments.
namespace Ado {
constexpr int CursorSoloAdelante = 0;
constexpr int CursorDinamico = 2;
constexpr int BloqueoSoloLectura = 1;
constexpr int BloqueoOptimista = 3;
constexpr int ComandoSinEspecificar = -1;
constexpr int TipoTexto = 8;
}  // namespace Ado
