#pragma once
// The error handler of an operation's title, made once: the engine's walks run their traps once per
// field and row, and a handler built on every call would cost more than the work it guards.
#include "vb/ErrorTrap.h"

#include <QString>
#include <cstddef>

namespace DKLIB_VURU {

template <std::size_t N>
struct TextoFijo {
    char16_t texto[N];
    constexpr TextoFijo(const char16_t (&t)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            texto[i] = t[i];
    }
};

// Titulo<u"Asignar Valor">(): an information box titled "Asignar Valor".
template <TextoFijo T>
const vb::ErrorHandler& Titulo()
{
    static const vb::ErrorHandler manejador(QString::fromUtf16(T.texto, qsizetype(sizeof(T.texto) / 2 - 1)));
    return manejador;
}

} // namespace DKLIB_VURU
