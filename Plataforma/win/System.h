#pragma once
// Small facts and services of the system: the computer's name and a pause.
#include <QString>

namespace win {

// The computer's network name (empty when the system gives none).
QString ComputerName();

// Suspends the calling thread for that many milliseconds (nothing for 0 or less).
void Sleep(qint64 milliseconds);

} // namespace win
