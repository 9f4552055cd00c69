// The main of the tests that run on a real X server with a window manager: the server is started
// before the application object, on the xcb platform, and every test begins once the window
// manager frames windows. The windows' keyboard rule is checked at every settle
// (support/KeyboardRule.h).
#include "XServer.h"
#include "support/KeyboardRule.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>

// The session bus library that the xcb platform loads keeps a buffer to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    testing_support::XServer x;
    QString error;
    if (!x.Start(error)) {
        std::fprintf(stderr, "No X server with a window manager: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", x.Display().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_TEST"));

    // The window manager is up once a shown window gets its frame; a window mapped while it was
    // still starting is shown again.
    {
        QWidget probe;
        probe.resize(200, 100);
        const auto framed = [&] { return probe.windowHandle() && !probe.windowHandle()->frameMargins().isNull(); };
        bool up = false;
        for (int i = 0; i < 15 && !up; ++i) {
            probe.show();
            up = QTest::qWaitFor(framed, 2000);
            probe.hide();
        }
        if (!up) {
            std::fprintf(stderr, "The window manager framed no window on %s\n", qPrintable(x.Display()));
            return 1;
        }
    }
    testing_support::KeyboardRuleWatch rule;
    const int result = RUN_ALL_TESTS();
    return rule.Outside() > 0 ? 1 : result;
}
