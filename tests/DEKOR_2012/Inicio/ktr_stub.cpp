// Stands in for KTR in start-up tests: appends to KTR.log of its own folder one line with its
// arguments and, as it finds them at its run, the two keys start-up writes for it, all joined by "|".
#include "win/ProfileIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList campos = QCoreApplication::arguments().mid(1);
    if (campos.size() == 1) {
        campos << win::ReadProfileString(campos[0], QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"), QString(),
                                         4096)
               << win::ReadProfileString(campos[0], QStringLiteral("KTR_AGREGAR"), QStringLiteral("Archivo"), QString(),
                                         4096);
    }
    QFile log(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KTR.log")));
    if (!log.open(QIODevice::Append))
        return 2;
    log.write(campos.join(QLatin1Char('|')).toUtf8() + '\n');
    return 0;
}
