#pragma once
// File and folder helpers shared by the deliverables ("Funciones generales de ficheros").
// Paths are texts whose folder separator is "/" or "\" (the program's procedures write either);
// results keep the separators and the letter case they were given. Trimming removes blanks only.
#include <QString>

namespace VUV_FIC {

// The folder part of the trimmed path, up to and including its last separator, trimmed; "" when
// it has none. With `sinBarras` it then goes through strQuitarBarrasExtremos.
QString strExtraerRuta(const QString& ruta, bool sinBarras = false);

// Folder and file name, both trimmed, joined with exactly one separator: an empty folder gives the
// file name alone (a leading separator included); otherwise "/" is added to a folder that does not
// end with a separator, and a leading separator of the file name goes with the blanks after it.
QString strComponerRuta(const QString& carpeta, const QString& fichero);

// True when a file (not a folder) is at the trimmed path. Nothing is shown.
bool booExisteFichero(const QString& ruta);
// True when the path, untrimmed, is an existing folder. Nothing is shown.
bool booExisteDirectorio(const QString& ruta);

// The Windows folder and the system folder, trimmed, in the case the system gives them; "" when
// the folder does not fit a buffer of 255 characters with its terminating NUL (255 or more).
QString strDirectorioWindows();
QString strDirectorioSystem();

// Creates the one folder at the untrimmed path; its parent must exist. False when it cannot be
// created or already exists. Nothing is shown.
bool booCrearDirectorio(const QString& ruta);

// The path without one leading "\" and one trailing separator, trimmed. A leading "/" stays: it
// is the root of the file system here, and dropping it would turn the path into a relative one.
QString strQuitarBarrasExtremos(const QString& ruta);

} // namespace VUV_FIC
