#pragma once

#include <optional>

// This process's memory as the system reports it, in KiB. Where the system
// does not report it (anything but Linux) every reading is empty.
namespace memoria_proceso {

// The resident set now.
std::optional<long long> ResidenteKb();
// The highest resident set since the process started or since the last
// ReiniciarPico that succeeded.
std::optional<long long> PicoKb();
// Lowers the recorded peak to the present resident set; false when the
// system does not allow it.
bool ReiniciarPico();

}  // namespace memoria_proceso
