#pragma once

#include <QString>

class PasosCopia;
class Recordset;
struct TablaInterface;

// Fills the new row just added to `destino` from the current row of
// `origen`, column by column in the source's order: the key column gets the
// new name; on the header, a Null "Exporta" becomes 0; every other column is
// carried over by the source column's name, never as a Null where its type
// has an empty value. Each column assignment is one operation under `pasos`.
void CopiarFila(const Recordset& origen, Recordset& destino, const TablaInterface& tabla,
                const QString& nuevoNombre, PasosCopia& pasos);
