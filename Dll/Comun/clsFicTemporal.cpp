/*
 * Creates uniquely named temporary files and clears away abandoned ones. strCrear takes the folder
 * from strGetTempPath unless the caller gives one, and intBorrarAbandonados lists a folder and
 * removes the entries whose names booEsNombreTemporal recognises.
 */
#include "Comun/clsFicTemporal.h"

#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace Comun {

QString clsFicTemporal::strGetTempPath() const
{
    return win::TempFolder();
}

QString clsFicTemporal::strCrear() const
{
    return strCrear(strGetTempPath());
}

QString clsFicTemporal::strCrear(const QString& carpeta) const
{
    if (carpeta.isEmpty())
        return QString();
    return win::TempFileName(carpeta, QStringLiteral("TZK"), 0);
}

bool clsFicTemporal::booEsNombreTemporal(const QString& nombre)
{
    // Anchored at both ends, so "TZK1A.TMP-wal" matches while "TZK1A.TMP.bak" and the lower-case
    // "tzk1a.tmp" do not.
    static const QRegularExpression patron(QStringLiteral("^TZK[0-9A-F]{1,4}\\.TMP(-journal|-wal|-shm)?$"));
    return patron.match(nombre).hasMatch();
}

int clsFicTemporal::intBorrarAbandonados(const QString& carpeta) const
{
    win::FolderHandle dir;
    QList<QByteArray> nombres;
    if (carpeta.isEmpty() || !dir.Open(carpeta) || !dir.Entries(nombres))
        return 0;
    int borrados = 0;
    for (const QByteArray& nombre : nombres) {
        const win::FolderHandle::Kind tipo = dir.KindOf(nombre);
        // A directory with a matching name is left alone, and a failed removal is not counted.
        if ((tipo == win::FolderHandle::Kind::File || tipo == win::FolderHandle::Kind::Link) &&
            booEsNombreTemporal(QFile::decodeName(nombre)) && dir.RemoveFile(nombre))
            ++borrados;
    }
    return borrados;
}

} // namespace Comun
