// The main of the tests that need an application object (forms and their controls), run on the
// offscreen platform unless another one is asked for. With DEKOR_MEDIR_TITULOS set (the runs on a
// real X server), every form window the tests show is measured as it is hidden, and the run fails
// when a caption of one of them is cut, a button of one of them is a blank square, two of its buttons
// share an access key or one of them lies partly off the screen's free area. On an X server the
// windows' keyboard rule is checked at every settle (support/KeyboardRule.h), and a failed test
// prints what the keyboard and the windows did (support/EventTrace.h).
#include "support/AccessKeys.h"
#include "support/CaptionFit.h"
#include "support/EventTrace.h"
#include "support/KeyboardRule.h"
#include "support/OnScreen.h"
#include "support/PictureButtons.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class CaptionWatch : public QObject {
public:
    QSet<QString> cut;
    QSet<QString> blank;
    QSet<QString> shared;
    QSet<QString> fuera;
    // The windows that reached the screen since they were last shown: on an X server a window is
    // exposed once the window manager has framed and placed it, and a window closed before then (a
    // modal one whose test closes it at once) stands at a place nobody saw, its frame still to come.
    QSet<const QWindow*> exposed;
    void Measure(const QWidget* w)
    {
        for (const QString& c : testing_support::CutCaptions(w))
            cut.insert(c);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString en = test ? QStringLiteral(" (in %1.%2)")
                                      .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))
                                : QString();
        for (const QString& b : testing_support::BlankButtons(w, true))
            blank.insert(b + en);
        for (const QString& k : testing_support::SharedAccessKeys(w))
            shared.insert(k + en);
        // The window with its frame inside the screen's free area, once it reached the screen. While the
        // window manager frames a window shown again, the window system reports it for a moment at the
        // screen's corner inside its new frame; the forms layer never counts that place, nor does this.
        const bool framing =
            w->windowHandle() && !w->windowHandle()->frameMargins().isNull() && w->geometry().topLeft().isNull();
        if (const QScreen* s = w->screen(); s && w->isWindow() && exposed.contains(w->windowHandle()) &&
                                            !(w->windowState() & Qt::WindowMinimized) && !framing) {
            const QRect area = s->availableGeometry(), marco = w->frameGeometry();
            if (!area.contains(marco))
                fuera.insert(QStringLiteral("%1: %2 outside %3")
                                 .arg(w->objectName(), testing_support::DescribeRect(marco),
                                      testing_support::DescribeRect(area)) +
                             en);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A form's window (a named main window) is measured when it is hidden: its captions are
        // all set by then, those of its Load and of its Activate.
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed())
            exposed.insert(static_cast<QWindow*>(watched));
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Show) && watched->isWidgetType() &&
            watched->inherits("QMainWindow") && !watched->objectName().isEmpty()) {
            auto* w = static_cast<QWidget*>(watched);
            // A form's window in a child of a work area that is minimised to its title bar is hidden
            // at no size, showing nothing: it is measured as it was drawn, not then.
            if (event->type() == QEvent::Hide && !w->size().isEmpty())
                Measure(w);
            exposed.remove(w->windowHandle());
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_TEST"));
    ::testing::InitGoogleTest(&argc, argv);
    CaptionWatch watch;
    const bool measure = !qEnvironmentVariableIsEmpty("DEKOR_MEDIR_TITULOS");
    if (measure)
        app.installEventFilter(&watch);
    // On an X server a failed test prints what the keyboard and the windows did.
    const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    if (xcb)
        testing_support::InstallEventTrace(app);
    int result = 0;
    {
        testing_support::KeyboardRuleWatch rule;
        result = RUN_ALL_TESTS();
        if (rule.Outside() > 0)
            result = 1;
    }
    if (xcb)
        testing_support::RemoveEventTrace(app);
    if (measure) {
        app.removeEventFilter(&watch);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMainWindow") && !w->objectName().isEmpty())
                watch.Measure(w);
        QStringList cut(watch.cut.begin(), watch.cut.end());
        cut.sort();
        for (const QString& c : cut)
            std::fprintf(stderr, "Cut caption: %s\n", qPrintable(c));
        QStringList blank(watch.blank.begin(), watch.blank.end());
        blank.sort();
        for (const QString& b : blank)
            std::fprintf(stderr, "Button without caption or picture: %s\n", qPrintable(b));
        QStringList shared(watch.shared.begin(), watch.shared.end());
        shared.sort();
        for (const QString& k : shared)
            std::fprintf(stderr, "Access key of two buttons: %s\n", qPrintable(k));
        QStringList fuera(watch.fuera.begin(), watch.fuera.end());
        fuera.sort();
        for (const QString& f : fuera)
            std::fprintf(stderr, "Window off the screen: %s\n", qPrintable(f));
        if (!cut.isEmpty() || !blank.isEmpty() || !shared.isEmpty() || !fuera.isEmpty())
            result = 1;
    }
    return result;
}
