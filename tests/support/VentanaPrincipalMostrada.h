#pragma once
// The program's main window shown as a user leaves it: at a size of its own, not maximised, past its
// cover screen; and its place, size and state as the window manager keeps them, to compare before
// and after a command.
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/OnScreen.h"

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace testing_support {

// The place and state of a shown window.
struct PlaceAndState {
    QRect frame;                 // the frame round it, as the window manager drew it
    QSize size;                  // the window without its frame
    Qt::WindowStates state;      // as the widget knows it
    Qt::WindowStates reported;   // as the window system reports it (_NET_WM_STATE on X)
    bool operator==(const PlaceAndState&) const = default;
    QString Describe() const
    {
        return QStringLiteral("frame %1, size %2x%3, state %4, reported %5")
            .arg(DescribeRect(frame))
            .arg(size.width())
            .arg(size.height())
            .arg(int(state))
            .arg(int(reported));
    }
};

inline PlaceAndState PlaceAndStateOf(QWidget* window)
{
    return {FrameOf(window), window->size(), window->windowState(),
            window->windowHandle() ? window->windowHandle()->windowStates() : Qt::WindowStates()};
}

// Shows the loaded main window at `size` pixels and closes its cover screen (shown at its first
// activation) with its button; true once the window is shown, framed and active again.
inline bool ShowMainWindow(forms::Form& mdi, QSize size)
{
    QMainWindow* w = mdi.Window();
    w->resize(size);
    bool portada = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&portada] {
        for (forms::Form* f : forms::Form::Forms())
            if (f->Name() == QLatin1String("F_ESCUDO") && f->IsModal() && f->IsVisible()) {
                f->CtlAs<forms::CommandButton>(QStringLiteral("cmd")).PerformClick();
                portada = true;
            }
    });
    vigia.start(5);
    mdi.Show();
    w->activateWindow();
    const bool cerrada = QTest::qWaitFor([&] { return portada; }, kXServerWait);
    vigia.stop();
    return cerrada && Framed(w) && ActivateAsAClick(w);
}

} // namespace testing_support
