#pragma once
// The listing of a declaration file's records written to a text file instead of the printer: the
// file goes to the folder "VISOR/" (Spanish) or "BISOREA/" (Basque) of the viewer's print folder or,
// without one, of the program folder; it is named after the content value of the file's first record
// and the moment of the export, written in Windows-1252 with CR LF, and then opened with the desktop's
// program for text files.
#include "DKLIB_VISOR/RecordListing.h"

#include <QDateTime>
#include <QFile>
#include <QString>

namespace DKLIB_VISOR {

// The folder of the exports: p_strRutaFicImp (the program folder when it is blank) joined with
// "VISOR/" when p_strIdioma is "C" and "BISOREA/" otherwise.
QString ExportFolder(const QString& p_strRutaFicImp, const QString& p_strIdioma);

// <value>_YYYYMMDDhhmmss.txt. Of the value only letters, digits, "-", "_" and "." are kept, so that
// a value read from the file shown cannot lead the name out of its folder.
QString ExportFileName(const QString& p_strValorPrimerRegistro, const QDateTime& p_Momento);

// Opens the file with the desktop's program for its kind; true when that program started. A failure
// shows its box titled "Abrir con programa asociado".
bool booAbrirConProgramaAsociado(const QString& p_strFichero);

// A listing written to a file: each line in Windows-1252 (a character without a form there becomes
// "?") followed by CR LF.
class ExportFile : public ListingOutput {
public:
    // Creates the file, or empties the one there; a symbolic link in its place is not followed.
    // Raises 75 when it cannot be created.
    explicit ExportFile(const QString& p_strFichero);
    // Raises 57 when the line could not be written.
    void WriteLine(Line p_Tipo, const QString& p_strLinea) override;
    // Writes out what is pending and closes the file; raises 57 when that fails.
    void Close();

private:
    QFile m_fichero;
};

// What an export did.
struct ExportResult {
    // The file written ("" when none was created).
    QString strFichero;
    // Every record listed and the file closed whole; only then is it opened.
    bool booCompleto = false;
    bool booAbierto = false;
};

// Writes the listing into a new export file and opens it when the listing is whole. A folder that
// is missing is created (one level); when it cannot be, nothing is written. A file that cannot be
// created or written shows its error titled "Click Boton".
ExportResult ExportListing(const ListingSource& p_Fuente, const QString& p_strRutaFicImp, const QString& p_strIdioma,
                           const QString& p_strValorPrimerRegistro);

} // namespace DKLIB_VISOR
