/*
 * Keeps the one installed window side in a slot that owns it, and routes the pointer calls through
 * that slot. The slot is a function-local static, so it exists from its first use.
 */
#include "DKPRN_GSAL/DestinationChooser.h"

namespace DKPRN_GSAL {

namespace {

std::unique_ptr<DestinationChooser>& InstalledChooser()
{
    static std::unique_ptr<DestinationChooser> chooser;
    return chooser;
}

} // namespace

std::unique_ptr<DestinationChooser> SetDestinationChooser(std::unique_ptr<DestinationChooser> chooser)
{
    // Moved out first, so the old chooser goes to the caller instead of being destroyed by the
    // assignment.
    std::unique_ptr<DestinationChooser> previous = std::move(InstalledChooser());
    InstalledChooser() = std::move(chooser);
    return previous;
}

DestinationChooser* CurrentDestinationChooser()
{
    return InstalledChooser().get();
}

int ScreenPointer()
{
    return InstalledChooser() ? InstalledChooser()->MousePointer() : kPunteroDefecto;
}

void SetScreenPointer(int pointer)
{
    if (InstalledChooser())
        InstalledChooser()->SetMousePointer(pointer);
}

} // namespace DKPRN_GSAL
