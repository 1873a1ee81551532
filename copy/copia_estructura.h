#pragma once

#include <QString>
#include <array>

// How a structure copy ended, and what it wrote.
struct ResultadoCopia {
    enum class Fin {
        Copiada,             // committed (the success message was shown)
        SinSeleccion,        // no source interface: told, nothing done
        MismoNombre,         // the new name is the source's: told, nothing done
        ReemplazoRechazado,  // the new name exists and is not to be replaced: nothing done
        Anulada,             // the operator abandoned after an error: nothing stored
    };
    Fin fin = Fin::Anulada;
    bool reemplazo = false;                 // an interface of the new name was replaced
    std::array<long long, 5> copiadas{};    // rows written per table, in table order
};

// What the copy does when an interface of the new name exists.
enum class SiExisteNombre {
    Preguntar,   // asks the operator whether to replace it (the window)
    Reemplazar,  // replaces it without asking
    Rechazar,    // leaves it as it is and ends in ReemplazoRechazado, without asking
};

// Copies the interface `origen` to the name `nuevo` (as the caller has them;
// the blanks at their ends are trimmed here): the checks, what `siExiste`
// says for an existing name, the deletion of a replaced interface and the
// copy of the five tables in one transaction behind the progress window,
// and the success message.
ResultadoCopia CopiarEstructura(const QString& origen, const QString& nuevo, SiExisteNombre siExiste);
