// Automatic backup run at start-up: receives the path of the program's INI file.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KTR"));
    return 0;
}
