#pragma once
// The one object of a class that watches the whole application (an event filter over every widget):
// made on the application the first time it is asked for, and gone with it; none without an
// application of widgets. `Filter` is made from the application: `explicit Filter(QApplication*)`.
#include <QApplication>
#include <QPointer>

namespace forms {

template <class Filter>
Filter* ApplicationFilter()
{
    static QPointer<Filter> filter;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!filter && app)
        filter = new Filter(app);
    return filter;
}

} // namespace forms
