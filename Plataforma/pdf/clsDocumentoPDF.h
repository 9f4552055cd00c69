#pragma once
// The PDF file of a print job. Crear names the file; the print-composition library appends the pages
// of each printed document to it through its printer; Cerrar finishes the file and, when asked,
// opens it with the desktop's program. A document released without Cerrar leaves no file behind.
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
    // when nothing was created or appended (no file is left then), or when it was closed already.
    bool Cerrar(bool p_booAbrir);
    // Names the file and makes sure that it can be written (it is created empty). False when the
    // name is blank or the file cannot be written.
    bool Crear(const QString& p_strFichero);

    // The file named by Crear.
    QString strFichero() const { return m_strFichero; }
    // Crear succeeded and Cerrar has not been called.
    bool booAbierto() const { return m_printer != nullptr; }
    // The printer that appends pages to the file: the first page drawn starts the file, and each
    // later page begins with NewPage. Null unless open.
    forms::Printer* Impresora() const { return m_printer.get(); }

private:
    void Descartar();

    QString m_strFichero;
    std::unique_ptr<forms::PdfPrinter> m_printer;
};

} // namespace pdf
