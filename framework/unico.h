#pragma once

#include <memory>

// One program-wide instance of T, created on first use and kept until the
// program ends. Tests may put a derived instance in its place beforehand.
template <class T>
class Unico {
public:
    static T& Obtener() {
        auto& ranura = Ranura();
        if (!ranura) ranura = std::make_unique<T>();
        return *ranura;
    }

    static void Sustituir(std::unique_ptr<T> otro) { Ranura() = std::move(otro); }

private:
    static std::unique_ptr<T>& Ranura() {
        static std::unique_ptr<T> ranura;
        return ranura;
    }
};
