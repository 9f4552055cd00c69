#include "vb/Clock.h"

namespace vb {

namespace {
QDateTime& fijado()
{
    static QDateTime momento;
    return momento;
}
} // namespace

QDateTime Now()
{
    return fijado().isValid() ? fijado() : QDateTime::currentDateTime();
}

void SetNow(const QDateTime& moment)
{
    fijado() = moment;
}

} // namespace vb
