#include "pdf/clsDocumentoPDF.h"

#include "forms/Application.h"
#include "vb/MessageService.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace pdf {

clsDocumentoPDF::clsDocumentoPDF() = default;

clsDocumentoPDF::~clsDocumentoPDF()
{
    Descartar();
}

void clsDocumentoPDF::Descartar()
{
    m_booTerminado = false;
    if (!m_printer)
        return;
    // Abandoning the document removes what the writer wrote; a file of that name stays as it was.
    m_printer->KillDoc();
    m_printer.reset();
}

bool clsDocumentoPDF::Crear(const QString& p_strFichero)
{
    Descartar();
    m_strFichero = win::NativePath(p_strFichero.trimmed());
    if (m_strFichero.isEmpty())
        return false;
    // The file keeps its earlier content until the document is whole; the writer starts a file of its
    // own in the same folder when the first page starts: try that now.
    const QFileInfo info(m_strFichero);
    if (info.isSymLink() || info.isDir() || (info.exists() && !info.isWritable()))
        return false;
    // The leftovers of earlier jobs killed in that folder go first.
    win::RemoveLeftovers(info.absolutePath());
    win::StagedFile prueba;
    if (!prueba.Create(m_strFichero, win::FinalMode::OwnerOnly))
        return false;
    prueba.Discard();
    m_printer = std::make_unique<forms::PdfPrinter>(m_strFichero);
    m_printer->DeferNaming(true);
    m_booTerminado = false;
    return true;
}

bool clsDocumentoPDF::Terminar()
{
    if (!m_printer)
        return false;
    if (m_booTerminado)
        return true;
    if (!m_printer->InDocument()) {
        Descartar();
        return false;
    }
    if (!m_printer->EndDoc() || m_printer->Documents() == 0) {
        m_printer.reset();
        vb::MsgBox(QStringLiteral("No se ha podido escribir el documento '%1'.").arg(m_strFichero), vb::vbExclamation,
                   forms::App::Title());
        return false;
    }
    m_booTerminado = true;
    return true;
}

bool clsDocumentoPDF::Cerrar(bool p_booAbrir)
{
    if (!Terminar())
        return false;
    const bool escrito = m_printer->CommitDocument();
    m_printer.reset();
    m_booTerminado = false;
    if (!escrito) {
        vb::MsgBox(QStringLiteral("No se ha podido escribir el documento '%1'.").arg(m_strFichero), vb::vbExclamation,
                   forms::App::Title());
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
