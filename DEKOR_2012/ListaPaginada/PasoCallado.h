#pragma once
// A step of the list's windows whose failure is passed over without a message: what it would have
// changed on screen stays as it was.
#include <exception>

namespace DEKOR_2012_ListaPaginada {

template <class F>
void Callado(F&& paso)
{
    try {
        paso();
    } catch (const std::exception&) {
    }
}

} // namespace DEKOR_2012_ListaPaginada
