#pragma once
// File and folder helpers shared by the deliverables ("Funciones generales de ficheros").
// Paths are texts whose folder separator is "/" or "\" (the program's procedures write either);
// results keep the separators and the letter case they were given. Trimming removes blanks only.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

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

// The folder above the path: the text before its last separator, a separator at its end (and the
// blanks before it) first taken away; "" when it has no separator, or only a leading one ("/", "\DATOS",
// "C:"). Nothing is shown.
QString strCarpetaPadre(QString ruta);

// ---- Temporary files, names and copies -----------------------------------------------------------

// A new, empty, private file in the temporary folder whose name starts with the first three
// characters of the prefix, trimmed and upper-cased ("_$$" for a blank prefix); its full path.
// "" when it cannot be created, after a box titled with the program's name.
QString strNombreFicheroTemporal(const QString& prefijo);
// The short form of the path: the path itself, trimmed; "" when it does not fit 255 characters.
QString strRutaCorta(const QString& ruta);
// The temporary folder, trimmed and ending in "/"; "" when there is none or it is 255 characters
// or more. Its case is kept.
QString strDirectorioTemporal();

// The part after the last separator of the trimmed path, trimmed: the whole path without one, ""
// for a path that ends with one.
QString strExtraerNombreFichero(const QString& ruta);
// The characters after the last "." of the file name; "" without one or when it ends the name.
QString strExtraerExtension(const QString& fichero);

// Copies the file over the destination (an existing one is replaced). False after an information
// box naming origin, destination and the failure.
bool booCopiarFichero(const QString& origen, const QString& destino);

// ---- Folders ---------------------------------------------------------------------------------

// Creates the one folder; every failure (it exists, its parent is missing) is ignored.
void CrearDirectorio(const QString& carpeta);

// Empties the list and adds the names of the folder's sub-folders (not their paths), by name; names
// beginning with "." are hidden and skipped. A maximum above 0 stops the list at that many. A
// folder that does not exist lists nothing. False after a box when the listing fails.
bool booObtenerListaCarpetas(const QString& carpeta, vb::Collection& lista, int32_t& maximo);

// Adds the files of the folder that match the pattern ("*.*", the blank pattern, is every file;
// case is not looked at), by name; hidden files (names beginning with ".") and folders are not
// listed. Not recursive: the bare names, the list emptied first when asked. Recursive: the full
// paths, those of the sub-folders first (depth first, by name), then the folder's own; the list is
// never emptied. A maximum above 0 stops the listing when the list holds that many.
// False after a box when a listing fails; a sub-folder that fails leaves the others listed.
bool booObtenerListaArchivos(const QString& carpeta, const QString& patron, vb::Collection& lista, bool recursivo,
                             int32_t maximo, bool vaciarPrimero);

// True when the folder holds no file that is listed and no sub-folder; a folder that does not exist
// counts as empty. Nothing is shown.
bool booCarpetaVacia(const QString& carpeta);

// ---- Deletions and paths -----------------------------------------------------------------------

// Deletes the file at the trimmed path, a read-only one too; a symbolic link is deleted, not its
// target. True for a blank path. False, silently, when it cannot be deleted.
bool booBorrarFichero(const QString& ruta);
// Gives the file's owner write permission back. A symbolic link is left as it is, and so is its
// target. False, silently, when the file does not exist or its mode cannot be changed.
bool booQuitarAtributos(const QString& ruta);
// Removes the empty folder. False, silently, otherwise.
bool booBorrarDirectorio(const QString& ruta);
// Deletes the folder with everything in it, sub-folders first (they always lose their files). With
// `conFicheros` off the folder's own files stay, so it cannot be removed when it holds any. A
// symbolic link inside the tree is removed as a link and never entered; a folder path that is a
// link is not entered either (False). A file or folder that cannot be deleted shows a critical box
// naming it ("No se pudo borrar el fichero '" / "la carpeta '"), stops the deletion and gives False,
// the rest left in place. Unexpected failures are shown titled "Eliminar Carpeta (Recursivamente)".
bool booEliminarCarpeta(const QString& carpeta, bool conFicheros);
// Creates every missing folder of the path, from the top. True when all exist at the end and for a
// blank path; false, silently, at the first that can be neither found nor created.
bool booCrearRuta(const QString& ruta);

// ---- The backup library's own file procedures ----------------------------------------------------

// Deletes the plain files of the folder and the links in it (each link itself); hidden files,
// sub-folders and their content stay. A link in place of the folder is not entered: nothing is
// deleted then. A file that cannot be deleted ends the emptying after a box titled "Vaciar Carpeta".
void VaciarCarpeta(const QString& carpeta);

// True when both files exist and hold the same bytes. `resultado` is "Iguales", "Diferentes" or
// "Error"; `detalle` says why they differ ("Tamaño diferente", "Contenido diferente") or which file
// is missing ("No se encuentra " + path). A read failure is shown titled "Comparar Ficheros".
bool booCompararFicheros(const QString& fichero1, const QString& fichero2, QString& resultado, QString& detalle);

// ---- Names and blocks of files ------------------------------------------------------------------

// The file name of the trimmed path without its extension: the whole name without a "."; the
// text before its last "." (trimmed); "" for a name whose only "." begins it (".cin").
QString strNombreSinExtension(const QString& ruta);
// The path with its file name's extension replaced (or added): its folder part, joined with the name
// without extension, a "." and the extension, both arguments trimmed ("/A/b.cin" and "/A/b" with "ini"
// give "/A/b.ini"). A failure is shown titled "Funciones generales de ficheros:strCambiarExtension".
QString strCambiarExtension(const QString& ruta, const QString& extension);
// The path of "TZK.INI" in the Windows folder. Errors are passed over.
QString strFicheroTzkINI();
// Cuts the first `longitud` bytes off the source: with a file of at least that many bytes they go
// to `extraido` (one character a byte, Windows-1252) and the rest to `resto`; a shorter file goes
// whole to `resto` and `extraido` stays empty; 0 copies the whole file. `resto` is deleted first.
// False after a box titled "booExtraerCadenaFichero" on a failure (a missing source among them).
bool booExtraerCadenaFichero(const QString& origen, const QString& resto, int32_t longitud, QString& extraido);

} // namespace VUV_FIC
