#pragma once
// Reading and writing one key of an INI file given by its whole path.
#include <QString>

namespace VUV_FINI {

// The value of the key, read as into a buffer of 256 characters (so at most 255) and trimmed;
// the default, trimmed, when the file, the section or the key is missing; "" for a key present
// with an empty value.
QString strLeerValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave,
                        const QString& porDefecto);

// Writes the value under the key, creating the file and the section when needed and leaving every
// other line as it was. The write's own outcome is not reported.
void GrabarValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave, const QString& valor);

} // namespace VUV_FINI
