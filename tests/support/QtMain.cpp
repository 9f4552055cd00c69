// The main of the tests that need an application object (forms and their controls), run on the
// offscreen platform unless another one is asked for.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_TEST"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
