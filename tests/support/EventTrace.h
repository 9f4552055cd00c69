#pragma once
// What the keyboard and the windows did during a test on an X server, kept in memory and printed only
// when the test fails: every key, shortcut, focus, activation, show, hide and enabling of a window or a
// button, with the milliseconds since the test began. A key lost under load (the window manager
// taking the keys for a moment, a window activated late) leaves no other trace. Tests may add their
// own lines with TraceNote.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>

namespace testing_support {

namespace trace_detail {

class EventTrace : public QObject, public ::testing::EmptyTestEventListener {
public:
    static EventTrace*& Instance()
    {
        static EventTrace* trace = nullptr;
        return trace;
    }
    void Note(const QString& line)
    {
        if (lines.size() >= kLines)
            lines.pop_front();
        lines.push_back(QStringLiteral("%1 %2").arg(clock.elapsed(), 6).arg(line));
    }

protected:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        lines.clear();
        clock.start();
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            Note(QStringLiteral("** failure at %1:%2")
                     .arg(QString::fromUtf8(result.file_name() ? result.file_name() : ""))
                     .arg(result.line_number()));
    }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (!test.result()->Failed())
            return;
        std::fprintf(stderr, "---- events of %s.%s (ms since it began) ----\n", test.test_suite_name(), test.name());
        for (const QString& l : lines)
            std::fprintf(stderr, "%s\n", qPrintable(l));
        std::fprintf(stderr, "---- end of the events ----\n");
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            auto* k = static_cast<QKeyEvent*>(event);
            Note(QStringLiteral("%1 %2 to %3")
                     .arg(TypeName(t), QKeySequence(k->keyCombination()).toString(), Name(watched)));
            break;
        }
        case QEvent::Shortcut:
            Note(QStringLiteral("Shortcut to %1").arg(Name(watched)));
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            Note(QStringLiteral("%1 (reason %2) %3")
                     .arg(TypeName(t))
                     .arg(static_cast<QFocusEvent*>(event)->reason())
                     .arg(Name(watched)));
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                Note(QStringLiteral("%1 %2").arg(TypeName(t), Name(watched)));
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            if (Watched(watched))
                Note(QStringLiteral("%1 %2%3").arg(TypeName(t), Name(watched),
                                                   t == QEvent::EnabledChange &&
                                                           !static_cast<QWidget*>(watched)->isEnabled()
                                                       ? QStringLiteral(" (now disabled)")
                                                       : QString()));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr size_t kLines = 800;
    static QString TypeName(QEvent::Type t)
    {
        switch (t) {
        case QEvent::KeyPress:
            return QStringLiteral("KeyPress");
        case QEvent::KeyRelease:
            return QStringLiteral("KeyRelease");
        case QEvent::ShortcutOverride:
            return QStringLiteral("ShortcutOverride");
        case QEvent::FocusIn:
            return QStringLiteral("FocusIn");
        case QEvent::FocusOut:
            return QStringLiteral("FocusOut");
        case QEvent::WindowActivate:
            return QStringLiteral("Activate");
        case QEvent::WindowDeactivate:
            return QStringLiteral("Deactivate");
        case QEvent::WindowBlocked:
            return QStringLiteral("Blocked");
        case QEvent::WindowUnblocked:
            return QStringLiteral("Unblocked");
        case QEvent::Show:
            return QStringLiteral("Show");
        case QEvent::Hide:
            return QStringLiteral("Hide");
        case QEvent::EnabledChange:
            return QStringLiteral("EnabledChange");
        default:
            return QString::number(int(t));
        }
    }
    // Windows, the children of a work area and buttons: what a key's way runs through.
    static bool Watched(const QObject* o)
    {
        if (!o->isWidgetType())
            return false;
        const auto* w = static_cast<const QWidget*>(o);
        return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QAbstractButton*>(w) ||
               (w->inherits("QMainWindow") && !w->objectName().isEmpty());
    }
    static QString Name(const QObject* o)
    {
        if (!o)
            return QStringLiteral("none");
        QString n = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty())
            n += QLatin1Char(':') + o->objectName();
        if (o->isWindowType())
            return QStringLiteral("window ") + n;
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            // The form's window that holds it (a named main window), or its top window.
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if ((p->inherits("QMainWindow") && !p->objectName().isEmpty()) || p->isWindow()) {
                    n += QLatin1Char('@') + (p->objectName().isEmpty()
                                                 ? QString::fromLatin1(p->metaObject()->className())
                                                 : p->objectName());
                    break;
                }
        }
        return n;
    }
    std::deque<QString> lines;
    QElapsedTimer clock;
};

} // namespace trace_detail

// Installs the trace for the run: the application's events are followed and gtest prints them for
// each failed test.
inline void InstallEventTrace(QApplication& app)
{
    auto* trace = new trace_detail::EventTrace;
    trace_detail::EventTrace::Instance() = trace;
    app.installEventFilter(trace);
    ::testing::UnitTest::GetInstance()->listeners().Append(trace);
}

// Removes the trace before the application goes.
inline void RemoveEventTrace(QApplication& app)
{
    auto*& trace = trace_detail::EventTrace::Instance();
    if (!trace)
        return;
    app.removeEventFilter(trace);
    ::testing::UnitTest::GetInstance()->listeners().Release(trace);
    delete trace;
    trace = nullptr;
}

// A line of the test's own in the trace (nothing when no trace is installed).
inline void TraceNote(const QString& line)
{
    if (auto* trace = trace_detail::EventTrace::Instance())
        trace->Note(line);
}

} // namespace testing_support
