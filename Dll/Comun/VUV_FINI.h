#pragma once
// Reading and writing one key of an INI file given by its whole path.
#include <QString>

namespace VUV_FINI {

// The value of the key, whole whatever its length, and trimmed;
// the default, trimmed, when the file, the section or the key is missing; "" for a key present
// with an empty value.
QString strLeerValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave,
                        const QString& porDefecto);

// Writes the value under the key, creating the file and the section when needed and leaving every
// other line as it was. False when nothing was written: the file cannot be written (a missing
// folder, a read-only file) or the value holds a line break (an INI value is one line).
bool GrabarValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave, const QString& valor);

// GrabarValorINI for a save that must report its failure: raises "Path/File access error" (75)
// when the value was not written.
void GrabarValorINIComprobado(const QString& ficheroIni, const QString& seccion, const QString& clave,
                              const QString& valor);

// Raises "Invalid procedure call" (5) naming the key when a value to be saved holds a line break:
// a save checks all its values with it before it writes the first.
void ComprobarValorINI(const QString& clave, const QString& valor);

// The data folder of a program registered under the key in section "PROGRAMAS DE AYUDA" of TZK.INI
// of the Windows folder (its value the path of the program's executable): the network folder
// ("CarpetaRed" of section "Instalacion" of the program's INI file, named by `ficheroIni`, in its
// folder) when that file's "TipoInstalacion" is "RED" in any case, else the program's folder with
// its final separator. "" for a key that is not registered.
QString strCarpetaDatosPrograma(const QString& clave, const QString& ficheroIni);

// Copies "TIPO_ORIGEN" of section "Opciones" of Instal.ini in the program folder ("I" when missing)
// into "TIPO_ORIGEN" of section "Parametros" of the INI file.
void GrabarMarcaOrigenPrograma(const QString& ficheroIni);

} // namespace VUV_FINI
