/*
 * Writes the four lookup definitions of kDefiniciones into the catalogue file named by
 * ObjConsultas().ArchivoConsultas(). For each one it fills the shared RegConsulta and hands it to
 * ArchivoCatalogo, which places it after the last complete record. Cerrar then flushes and closes
 * the file.
 */
#include "startup/definir_consultas.h"

#include "framework/obj_consultas.h"
#include "startup/catalogo_archivo.h"

#include <array>

QConsulta RegConsulta;

namespace {

struct DefinicionConsulta {
    const char* nombre;
    const char* tabla;
    const char* campos;
};

constexpr std::array<DefinicionConsulta, 4> kDefiniciones = {{
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
}};

// Writes one definition after the last complete record of the file.
void EscribirDefinicion(ArchivoCatalogo& archivo, const DefinicionConsulta& definicion) {
    // Asked of the file before every write: on an empty file this is 1, after the first 1202-byte
    // record 2, and so on.
    const qint64 numero = archivo.NumeroSiguiente();
    RegConsulta.NombreConsulta = QString::fromLatin1(definicion.nombre);
    RegConsulta.Tabla = QString::fromLatin1(definicion.tabla);
    RegConsulta.Campos = QString::fromLatin1(definicion.campos);
    RegConsulta.Adicional = QString();
    RegConsulta.FinRegistro = QStringLiteral("\r\n");
    archivo.Escribir(numero, RegConsulta);
}

}  // namespace

void Definir_Consultas() {
    ArchivoCatalogo archivo(ObjConsultas().ArchivoConsultas());
    for (const DefinicionConsulta& definicion : kDefiniciones) EscribirDefinicion(archivo, definicion);
    // Cerrar reports a failed flush or close as an ErrorSistema; the destructor alone would close
    // the file without telling of a failure.
    archivo.Cerrar();
}
