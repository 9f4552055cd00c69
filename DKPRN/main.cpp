// Entry point of the print module: one argument, the path of the job's parameter file.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DKPRN"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DEKOR_VERSION));
    return 0;
}
