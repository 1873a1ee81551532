#pragma once

#include <QString>

// The copy's texts, as the operator knows them.
namespace MensajeCopia {
inline const QString SinSeleccion = QStringLiteral("Debe seleccionar una Interface!!!");
inline const QString MismoNombre = QStringLiteral("No puede copiar una estructura sobre sí misma");
inline const QString YaExiste = QStringLiteral(
    "La Interface Informada ya Existe , ¿Desea reemplazar la estructura de la Interface nformada? ");
inline const QString Exito = QStringLiteral("La copia de estructura se realizó con éxito!!!");
inline const QString TituloProgreso = QStringLiteral("Copia de Estructura de Interfaces");
inline const QString Contexto = QStringLiteral("Actualizar_Datos");
}  // namespace MensajeCopia
