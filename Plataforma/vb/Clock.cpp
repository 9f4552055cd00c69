/*
 * Keeps one replaceable time source that SetNow() stores and Now() consults on each call.
 */
#include "vb/Clock.h"

namespace vb {

namespace {
std::function<QDateTime()>& clock()
{
    // Built on first use, so it is ready even during static initialisation.
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime Now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void SetNow(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

} // namespace vb
