/*
 * Collects the windows as their registrars are constructed and hands the list back for reading.
 */
#include "forms/WindowRegistry.h"

#include <utility>

namespace forms {

namespace {

std::vector<RegisteredWindow>& registry()
{
    // Built at the first call, so it exists whichever source file's static registrar runs first.
    static std::vector<RegisteredWindow> windows;
    return windows;
}

} // namespace

const std::vector<RegisteredWindow>& RegisteredWindows()
{
    return registry();
}

WindowRegistrar::WindowRegistrar(const char* name, const char* source, ControlTable table,
                                 std::function<std::unique_ptr<Form>()> make)
{
    registry().push_back({QString::fromUtf8(name), QString::fromUtf8(source), table, std::move(make)});
}

} // namespace forms
