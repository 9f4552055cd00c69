#pragma once
// INI files given as a folder and a file name, the Windows folder, and starting a program.
#include <QString>
#include <cstdint>

namespace B_Utilidades_Comun {

// The folder token that stands for the Windows folder (compared trimmed and without case).
inline const QString kTokenWindir = QStringLiteral("($WINDIR)");

// The INI path of a folder and a file name: the token "($WINDIR)" is the Windows folder, an empty
// folder (exactly empty, not blank) the current folder; "/" is put between them unless the folder
// ends with a separator; folder and name trimmed, and the whole once more.
QString strRutaFicheroINI(const QString& carpeta, const QString& fichero);

// The Windows folder as the system gives it (its case kept).
QString strObtenerDirectorioWindows();

// The first `cuenta` characters of the buffer; "" for a count below 1.
QString strRecortarBuffer(const QString& buffer, int32_t cuenta);

// The value of the key in the INI file of that folder and name, read as into a buffer of 1024
// characters (so at most 1023), not trimmed; the default when the file, section or key is missing.
QString strLeerINI(const QString& carpeta, const QString& fichero, const QString& seccion, const QString& clave,
                   const QString& porDefecto);
// Writes the key into the INI file of that folder and name. A write that fails (the file cannot be
// written, a value with a line break) shows its box, titled "Leer INI", and answers False.
bool EscribirINI(const QString& carpeta, const QString& fichero, const QString& seccion, const QString& clave,
                 const QString& valor);

// Starts the program of the trimmed command line and, with `esperar`, returns only when it has
// ended; the windows stay painted meanwhile. The program is never run through a shell: the command
// line is the program's path (quoted, or else the shortest part up to a blank that names a program
// file, so that a path with blanks needs no quotes) and its command tail, which the program is given
// unchanged as its one argument. A blank command line starts nothing and gives true. A start that
// fails is shown titled "booLanzarProceso" and gives false; so does a wait that cannot be made while
// the program still runs. The window style is accepted for the callers' sake; programs here open
// their own windows as they are. `textoError`, when given, is emptied and then gets the text of the
// box a failed start shows.
bool booLanzarProceso(const QString& comando, bool esperar, int32_t estiloVentana = 1, QString* textoError = nullptr);

// Writes the value under the key of the section of the INI file given by its path; whether the
// write succeeded is not looked at, and the result is always "".
QString strEscribirINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);

} // namespace B_Utilidades_Comun
