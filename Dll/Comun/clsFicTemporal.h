#pragma once
// Uniquely named empty temporary files. Whoever asks for one owns it and deletes it when done.
#include <QString>

namespace Comun {

class clsFicTemporal {
public:
    // The temporary folder, ending in "/"; "" when there is none.
    QString strGetTempPath() const;
    // The full path of a new empty file of the temporary folder named "TZK" + a unique hexadecimal
    // number + ".TMP"; "" when it cannot be created. Nothing is shown.
    QString strCrear() const;
    // The same in the given folder (used where the file must share a file system with another).
    QString strCrear(const QString& carpeta) const;
    // Removes from the folder every file named as strCrear names them, with the journal files the
    // database engine keeps beside such a file ("-journal", "-wal", "-shm"); links are removed
    // themselves. For files left by a run that was cut short: the caller makes sure that no other
    // run is using the folder's. Returns how many were removed.
    int intBorrarAbandonados(const QString& carpeta) const;
    // True for a name strCrear gives, or one of its journal files.
    static bool booEsNombreTemporal(const QString& nombre);
};

} // namespace Comun
