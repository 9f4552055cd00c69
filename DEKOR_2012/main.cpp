// Entry point of the main program.
#include "Inicio/DEKOR_MAIN.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DEKOR_2012"));
    QApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    DEKOR_MAIN::Main();
    const int rc = app.exec();
    DEKOR_MAIN::End();
    return rc;
}
