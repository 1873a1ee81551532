#pragma once

#include <QString>

// The copy's texts, as the operator knows them. "nformada" in YaExiste is
// the suite's own spelling, kept as the operator has always seen it: do not
// correct it.
namespace MensajeCopia {
inline const QString SinSeleccion = QStringLiteral("Debe seleccionar una Interface!!!");
inline const QString MismoNombre = QStringLiteral("No puede copiar una estructura sobre sí misma");
inline const QString YaExiste = QStringLiteral(
    "La Interface Informada ya Existe , ¿Desea reemplazar la estructura de la Interface nformada? ");
inline const QString Exito = QStringLiteral("La copia de estructura se realizó con éxito!!!");
inline const QString TituloProgreso = QStringLiteral("Copia de Estructura de Interfaces");
inline const QString Contexto = QStringLiteral("Actualizar_Datos");
// Under the error of a step that offers no "Omitir".
inline const QString SinOmitir = QStringLiteral(
    "Este paso no se puede omitir: la copia se guarda entera dentro de una transacción, o no se guarda.");
}  // namespace MensajeCopia
