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
};

} // namespace Comun
