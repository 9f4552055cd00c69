#pragma once
// The controls of a window that a disabled window must not show as enabled: behind a modal box, or
// while the program has disabled them, every control of the window is greyed alike.
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace testing_support {

// "window.control ..." for each control shown in `window` that takes input, or whose texts are
// drawn disabled in another colour than the palette's disabled one (a colour the program gave it).
// A window of its own over it (a box it owns) is not its control.
inline QStringList DrawnEnabled(const QWidget* window)
{
    QStringList enabled;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->objectName().isEmpty())
            continue;
        const QString name = window->objectName() + QLatin1Char('.') + w->objectName();
        if (w->isEnabled()) {
            enabled << name + QStringLiteral(" enabled");
            continue;
        }
        const QPalette own = w->palette(), plain = QApplication::palette(w);
        for (const QPalette::ColorRole role :
             {w->foregroundRole(), QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QColor drawn = own.color(QPalette::Disabled, role);
            if (drawn != plain.color(QPalette::Disabled, role)) {
                enabled << QStringLiteral("%1 text drawn in %2, not the disabled %3")
                               .arg(name, drawn.name(), plain.color(QPalette::Disabled, role).name());
                break;
            }
        }
    }
    return enabled;
}

} // namespace testing_support
