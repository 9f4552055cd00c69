// The main of the tests that need an application object (forms and their controls), run on the
// offscreen platform unless another one is asked for. With DEKOR_MEDIR_TITULOS set (the runs on a
// real X server), every form window the tests show is measured as it is hidden, and the run fails
// when a caption of one of them is cut or a button of one of them is a blank square.
#include "support/CaptionFit.h"
#include "support/OnScreen.h"
#include "support/PictureButtons.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class CaptionWatch : public QObject {
public:
    QSet<QString> cut;
    QSet<QString> blank;
    QSet<QString> fuera;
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
        // The window with its frame inside the screen's free area.
        if (const QScreen* s = w->screen(); s && !(w->windowState() & Qt::WindowMinimized)) {
            const QRect area = s->availableGeometry(), marco = w->frameGeometry();
            if (!area.contains(marco))
                fuera.insert(QStringLiteral("%1: %2 outside %3")
                                 .arg(w->objectName(), testing_support::DescribeRect(marco), testing_support::DescribeRect(area)) +
                             en);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A form's window (a named main window) is measured when it is hidden: its captions are
        // all set by then, those of its Load and of its Activate.
        if (event->type() == QEvent::Hide && watched->isWidgetType() && watched->inherits("QMainWindow") &&
            !watched->objectName().isEmpty())
            Measure(static_cast<QWidget*>(watched));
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
    int result = RUN_ALL_TESTS();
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
        QStringList fuera(watch.fuera.begin(), watch.fuera.end());
        fuera.sort();
        for (const QString& f : fuera)
            std::fprintf(stderr, "Window off the screen: %s\n", qPrintable(f));
        if (!cut.isEmpty() || !blank.isEmpty())
            result = 1;
    }
    return result;
}
