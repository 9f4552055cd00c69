#pragma once
// Packs queued files into a zip archive and unpacks an archive into a folder, reporting its
// entries' names. Failures answer False without a message; the callers show their own.
#include "vb/Collection.h"

#include <QString>

#include <cstdint>

namespace DKLIB_VAZO {

class clsCompresorZip {
public:
    // The password of the next packing or unpacking; empty for none.
    QString strPassword;
    // Kept for the callers; the class neither sets nor reads it.
    int32_t lngFiles = 0;
    // Before packing, the queue of paths; after unpacking, the entries' stored names.
    vb::CollectionPtr colFiles = vb::Collection::New();

    // Queues a path as given.
    void AddFile(const QString& p_strFile);
    // Packs the queue into a new archive; the queue is consumed whatever the outcome.
    bool booComprimir(const QString& p_strFile);
    // Unpacks every entry of the archive into the folder and puts their names in colFiles; after a
    // failure colFiles is empty. Archives whose names would land outside the folder are refused.
    bool booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino);
    // The folder of the last unpacking joined with the n-th name (from 1); "" out of range.
    QString strArchivo(int32_t p_lngNumArchivo) const;

private:
    QString m_strCarpetaDestino;
};

} // namespace DKLIB_VAZO
