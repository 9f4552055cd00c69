#pragma once
// The program's clock: the computer's date and time, or a fixed moment that tests set, so that
// whatever reads "today" (years of file names, dates of logs, the century of short years) reads
// one settable source.
#include <QDateTime>

namespace vb {

// The current date and time: the fixed moment when one is set, else the computer's local time.
QDateTime Now();
// Fixes the clock at `moment`; an invalid QDateTime gives the computer's clock back.
void SetNow(const QDateTime& moment);

} // namespace vb
