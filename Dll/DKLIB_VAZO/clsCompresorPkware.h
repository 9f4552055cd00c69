#pragma once
// Compresses one file into another with the data compression library's implode method (dictionary
// of 4096 bytes, ASCII mode), and restores such a file. The class keeps no state.
#include <QByteArray>
#include <QString>

namespace DKLIB_VAZO {

class clsCompresorPkware {
public:
    // Restores the compressed file sSource into sDestiny. False when the source cannot be read, is
    // no complete implode stream, or the destination cannot be written; a destination that already
    // existed is then left as it was.
    bool bPKWExtract(const QString& sSource, const QString& sDestiny) const;
    // Compresses sSource into sDestiny. The destination is created (or emptied) first: a source that
    // cannot be opened leaves it empty and answers False.
    bool bPKWCompress(const QString& sSource, const QString& sDestiny) const;
    // Compresses sSource into p_bytComprimido, no file written. False when the source cannot be read.
    // A name of its own: a QByteArray given for a path would otherwise choose the file form.
    bool bPKWCompressToBytes(const QString& sSource, QByteArray& p_bytComprimido) const;
};

} // namespace DKLIB_VAZO
