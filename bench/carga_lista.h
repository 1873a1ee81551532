#pragma once

#include <QtGlobal>
#include <vector>

// Times `veces` loads of the list of interfaces on the program's
// connection, as the window loads it (the window's own Inicializa, shown
// offscreen, until the list has been laid out and painted). Raises
// std::runtime_error when a load lists other than `esperadas` names.
std::vector<qint64> MedirCargaLista(int veces, long long esperadas);
