/*
 * Asks Qt for the host name and the standard library for the pause, keeping no state.
 */
#include "win/System.h"

#include <QSysInfo>

#include <chrono>
#include <thread>

namespace win {

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

void Sleep(qint64 milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace win
