#pragma once
// The PDF file of a print job. Crear names the file; the print-composition library appends the pages
// of each printed document to it through its printer; Cerrar finishes the file and, when asked,
// opens it with the desktop's program. The pages are written under a temporary name beside the file,
// which takes their content only when Cerrar has finished it whole: a document released without
// Cerrar, one that cannot be finished or a program killed on the way leave a file of that name as it
// was. Terminar ends the pages without naming the file yet, for a caller that names its other
// products first; Cerrar then gives it its name.
#include "forms/Printer.h"

#include <QString>

#include <memory>

namespace pdf {

class clsDocumentoPDF {
public:
    clsDocumentoPDF();
    ~clsDocumentoPDF();
    clsDocumentoPDF(const clsDocumentoPDF&) = delete;
    clsDocumentoPDF& operator=(const clsDocumentoPDF&) = delete;

    // Ends the file with the pages appended so far; with p_booAbrir it is then opened once. False
    // when nothing was created or appended, when it was closed already, or when the file could not be
    // written whole (after a box saying so); the file of that name is then left as it was.
    bool Cerrar(bool p_booAbrir);
    // Ends the file with the pages appended so far, written whole and synced under its temporary
    // name; the file of that name is untouched until Cerrar (a document destroyed before leaves it as
    // it was). False, as Cerrar, when nothing was appended or it could not be written whole.
    bool Terminar();
    // Names the file and makes sure that it can be written (its folder takes a new file, and an
    // existing file is writable; nothing is written yet). False when the name is blank, a link or a
    // folder, or the file cannot be written.
    bool Crear(const QString& p_strFichero);

    // The file named by Crear.
    QString strFichero() const { return m_strFichero; }
    // Crear succeeded and neither Terminar nor Cerrar has been called.
    bool booAbierto() const { return m_printer != nullptr && !m_booTerminado; }
    // The printer that appends pages to the file: the first page drawn starts the file, and each
    // later page begins with NewPage. Null unless open (booAbierto).
    forms::Printer* Impresora() const { return m_booTerminado ? nullptr : m_printer.get(); }

private:
    void Descartar();

    QString m_strFichero;
    std::unique_ptr<forms::PdfPrinter> m_printer;
    bool m_booTerminado = false;
};

} // namespace pdf
