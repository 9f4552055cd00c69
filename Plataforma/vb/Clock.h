#pragma once
// The program's clock: the date and time that dated printouts and date checks read. It is the
// system's unless a test fixed it.
#include <QDateTime>
#include <functional>

namespace vb {

// The current local date and time.
QDateTime Now();
// Replaces the clock (tests); an empty function gives the system's clock back.
void SetNow(std::function<QDateTime()> clock);

} // namespace vb
