#include "pdf/clsDocumentoPDF.h"

#include "forms/Application.h"
#include "vb/MessageService.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace pdf {

clsDocumentoPDF::clsDocumentoPDF() = default;

clsDocumentoPDF::~clsDocumentoPDF()
{
    Descartar();
}

void clsDocumentoPDF::Descartar()
{
    if (!m_printer)
        return;
    // Abandoning the document removes what the writer wrote; a file never started goes too.
    m_printer->KillDoc();
    m_printer.reset();
    QFile::remove(m_strFichero);
}

bool clsDocumentoPDF::Crear(const QString& p_strFichero)
{
    Descartar();
    m_strFichero = win::NativePath(p_strFichero.trimmed());
    if (m_strFichero.isEmpty())
        return false;
    // The writer opens the file only when the first page starts: try it now, and leave it empty.
    const QFileInfo info(m_strFichero);
    if (info.isSymLink() || info.isDir())
        return false;
    QFile f(m_strFichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    m_printer = std::make_unique<forms::PdfPrinter>(m_strFichero);
    return true;
}

bool clsDocumentoPDF::Cerrar(bool p_booAbrir)
{
    if (!m_printer)
        return false;
    if (!m_printer->InDocument()) {
        Descartar();
        return false;
    }
    m_printer->EndDoc();
    const bool escrito = m_printer->Documents() > 0;
    m_printer.reset();
    if (!escrito) {
        QFile::remove(m_strFichero);
        return false;
    }
    // The document is written either way; a user who asked to see it is told where it is when no
    // program could open it.
    if (p_booAbrir && !win::OpenDocument(m_strFichero))
        vb::MsgBox(QStringLiteral("No se ha podido abrir el documento '%1'.").arg(m_strFichero), vb::vbExclamation,
                   forms::App::Title());
    return true;
}

} // namespace pdf
