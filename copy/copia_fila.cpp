#include "copy/copia_fila.h"

#include "copy/pasos_copia.h"
#include "copy/tablas_interface.h"
#include "framework/obj_utiles.h"
#include "framework/recordset.h"

void CopiarFila(const Recordset& origen, Recordset& destino, const TablaInterface& tabla,
                const QString& nuevoNombre, PasosCopia& pasos) {
    int columnas = 0;
    pasos.Paso([&] { columnas = origen.CantidadCampos(); });
    for (int i = 0; i < columnas; ++i) {
        pasos.Paso([&] {
            const QString nombre = origen.NombreCampo(i);
            const QString limpio = nombre.trimmed();
            if (limpio.compare(tabla.columnaClave, Qt::CaseInsensitive) == 0) {
                destino.Asignar(tabla.columnaClave, nuevoNombre);
            } else if (tabla.esCabecera && limpio.compare(ColumnaExporta, Qt::CaseInsensitive) == 0) {
                const QVariant valor = origen.Valor(i);
                destino.Asignar(nombre, valor.isNull() ? QVariant::fromValue<short>(0) : valor);
            } else {
                destino.Asignar(nombre, ObjUtiles().ValorNoNulo(origen.Valor(i), origen.TipoCampo(i)));
            }
        });
    }
}
