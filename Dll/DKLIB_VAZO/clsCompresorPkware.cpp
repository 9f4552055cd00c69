/*
 * Runs files through the implode and explode routines, each call inside an error trap that turns
 * an unexpected failure into False. Restoring writes through a temporary that replaces the
 * destination on success, whereas compressing writes straight to the destination or to a byte
 * array.
 */
#include "DKLIB_VAZO/clsCompresorPkware.h"

#include "DKLIB_VAZO/Componente.h"
#include "pkware/Pkware.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace DKLIB_VAZO {

namespace {

constexpr int kDiccionario = 4096;

// An unexpected failure shows its description without icon, under the library's title.
const vb::ErrorHandler& Manejador()
{
    static const vb::ErrorHandler h(QString(), vb::vbOKOnly);
    return h;
}

} // namespace

bool clsCompresorPkware::bPKWExtract(const QString& sSource, const QString& sDestiny) const
{
    return vb::Trap(Componente(), Manejador(), false, [&] {
        QFile origen(win::NativePath(sSource));
        if (!origen.open(QIODevice::ReadOnly))
            return false;
        // The restored data goes to a file beside the destination that takes its place only once
        // the whole stream has been restored.
        QSaveFile destino(win::NativePath(sDestiny));
        if (!destino.open(QIODevice::WriteOnly))
            return false;
        // explode writes as it goes, so a stream that breaks off has already produced output;
        // cancelling keeps that part from reaching the destination.
        if (pkware::explode(origen, destino) != pkware::Result::Ok) {
            destino.cancelWriting();
            return false;
        }
        // The destination changes only here. commit() also answers False when an earlier write
        // failed.
        return destino.commit();
    });
}

bool clsCompresorPkware::bPKWCompress(const QString& sSource, const QString& sDestiny) const
{
    return vb::Trap(Componente(), Manejador(), false, [&] {
        QFile destino(win::NativePath(sDestiny));
        if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QFile origen(win::NativePath(sSource));
        if (!origen.open(QIODevice::ReadOnly))
            return false;
        const bool ok = pkware::implode(origen, destino, kDiccionario, pkware::Mode::Ascii) == pkware::Result::Ok;
        // Closing writes out what is still buffered, so error() is asked afterwards; a disk that
        // fills up at the last moment would otherwise go unnoticed.
        destino.close();
        return ok && destino.error() == QFileDevice::NoError;
    });
}

bool clsCompresorPkware::bPKWCompressToBytes(const QString& sSource, QByteArray& p_bytComprimido) const
{
    // Cleared outside the trap, so a source that cannot be opened leaves no bytes of an earlier
    // call.
    p_bytComprimido.clear();
    return vb::Trap(Componente(), Manejador(), false, [&] {
        QFile origen(win::NativePath(sSource));
        if (!origen.open(QIODevice::ReadOnly))
            return false;
        QBuffer destino(&p_bytComprimido);
        destino.open(QIODevice::WriteOnly);
        if (pkware::implode(origen, destino, kDiccionario, pkware::Mode::Ascii) == pkware::Result::Ok)
            return true;
        // implode may have filled part of the array before failing.
        p_bytComprimido.clear();
        return false;
    });
}

} // namespace DKLIB_VAZO
