// Automatic backup run at start-up with the path of the program's INI file: adds a dated copy of
// the user database (key "Archivo" of section "KTR_AGREGAR") to the backup archive (key
// "ArchivoKTR" of section "KTR"). Exits 0 when the copy is in the archive; otherwise writes the
// reason as one line on standard error and exits 1, the archive as it was.
#include "Backup.h"
#include "win/ProfileIni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <cstdio>

namespace {

// Long enough for any path the INI file may hold.
constexpr int kPathBuffer = 4096;

int Fail(const QString& reason)
{
    std::fprintf(stderr, "KTR: %s\n", reason.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KTR"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return Fail(QStringLiteral("usage: KTR <INI file>"));
    const QString ini = arguments.at(1);
    if (!QFileInfo(ini).isFile())
        return Fail(QStringLiteral("the INI file %1 does not exist").arg(ini));

    const QString archive =
        win::ReadProfileString(ini, QStringLiteral("KTR"), QStringLiteral("ArchivoKTR"), QString(), kPathBuffer);
    if (archive.isEmpty())
        return Fail(QStringLiteral("%1 gives no key ArchivoKTR in section KTR").arg(ini));
    const QString database =
        win::ReadProfileString(ini, QStringLiteral("KTR_AGREGAR"), QStringLiteral("Archivo"), QString(), kPathBuffer);
    if (database.isEmpty())
        return Fail(QStringLiteral("%1 gives no key Archivo in section KTR_AGREGAR").arg(ini));

    QString error;
    if (!KTR::AddCopy(archive, database, [] { return QDateTime::currentDateTime(); }, error))
        return Fail(error);
    return 0;
}
