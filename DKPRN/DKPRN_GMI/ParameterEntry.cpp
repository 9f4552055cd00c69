/*
 * Keeps the one installed entry side in a function-local static, created on first use and owned
 * here until the next installation moves it out to the caller.
 */
#include "DKPRN_GMI/ParameterEntry.h"

namespace DKPRN_GMI {

namespace {

std::unique_ptr<ParameterEntry>& InstalledParameterEntry()
{
    static std::unique_ptr<ParameterEntry> entry;
    return entry;
}

} // namespace

std::unique_ptr<ParameterEntry> SetParameterEntry(std::unique_ptr<ParameterEntry> entry)
{
    std::unique_ptr<ParameterEntry> previous = std::move(InstalledParameterEntry());
    InstalledParameterEntry() = std::move(entry);
    return previous;
}

ParameterEntry* CurrentParameterEntry()
{
    return InstalledParameterEntry().get();
}

} // namespace DKPRN_GMI
