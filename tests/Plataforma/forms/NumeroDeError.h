#pragma once
// The number of the run-time error a call raises, 0 when it raises none.
#include "RuntimeError.h"

template <class F> int ErrorOf(F&& f)
{
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}
