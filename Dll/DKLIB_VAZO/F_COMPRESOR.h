#pragma once
// The packing of one archive: the queue of paths, the archive and its password. It stands where
// the hidden window that hosted the zip control stood, with its members and steps; it has no
// window.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_VAZO {

class F_COMPRESOR {
public:
    static constexpr const char* Caption = "Formulario Compresion";

    QString strArchivoZip;
    QString strPassword;

    // Queues the trimmed path; an empty one is not queued.
    void AddFile(const QString& p_strFile);
    // The queued paths, each in double quotation marks, separated by one blank.
    QString strListaFiles() const;
    // Packs the queue into a new archive at strArchivoZip (an existing file deleted first), each
    // file stored under its base name in capitals.
    bool booComprimir();
    void Descargar();

private:
    vb::CollectionPtr m_colFiles = vb::Collection::New();
};

} // namespace DKLIB_VAZO
