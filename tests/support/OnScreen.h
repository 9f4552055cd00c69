#pragma once
// A place on the screen as the reports of window tests show it.
#include <QRect>
#include <QString>

namespace testing_support {

// "x,y wxh", as the reports of places show a rectangle.
inline QString DescribeRect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace testing_support
