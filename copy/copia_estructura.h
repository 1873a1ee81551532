#pragma once

#include <QString>
#include <array>

// How a structure copy ended, and what it wrote.
struct ResultadoCopia {
    enum class Fin {
        Copiada,             // committed (the success message was shown)
        SinSeleccion,        // no source interface: told, nothing done
        MismoNombre,         // the new name is the source's: told, nothing done
        ReemplazoRechazado,  // the new name exists and the operator said No
        Anulada,             // the operator abandoned after an error: nothing stored
    };
    Fin fin = Fin::Anulada;
    bool reemplazo = false;                 // an interface of the new name was replaced
    std::array<long long, 5> copiadas{};    // rows written per table, in table order
};

// Copies the interface `origen` to the name `nuevo` (both as read from the
// window; they are trimmed here): the checks, the replace question, the
// deletion of the replaced interface and the copy of the five tables in one
// transaction behind the progress window, and the success message.
ResultadoCopia CopiarEstructura(const QString& origen, const QString& nuevo);
