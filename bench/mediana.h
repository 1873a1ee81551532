#pragma once

#include <algorithm>
#include <vector>

// The middle value (the mean of the two middle ones for an even count);
// zero for no values.
template <typename T>
double Mediana(std::vector<T> valores) {
    if (valores.empty()) return 0;
    std::sort(valores.begin(), valores.end());
    const std::size_t medio = valores.size() / 2;
    if (valores.size() % 2 == 1) return static_cast<double>(valores[medio]);
    return (static_cast<double>(valores[medio - 1]) + static_cast<double>(valores[medio])) / 2;
}
