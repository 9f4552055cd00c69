#pragma once
// The number of the run-time error a call raises.
#include "vb/RuntimeError.h"

namespace testing_support {

// Runs f and returns the number of the run-time error it raised, 0 when it raised none.
template <class F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace testing_support
