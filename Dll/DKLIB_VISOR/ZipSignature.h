#pragma once
// Whether a file begins as a zip archive does: its local header signature "PK" 03 04.
#include <QString>

namespace DKLIB_VISOR {

// True when the file's first four bytes are "PK" 03 04; False for a shorter or unreadable file.
bool StartsAsZipArchive(const QString& p_strFichero);

} // namespace DKLIB_VISOR
