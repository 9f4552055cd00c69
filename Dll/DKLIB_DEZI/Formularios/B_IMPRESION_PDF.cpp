/*
 * Decides whether PDF output can be offered by building a PDF printer on a temporary file and
 * turning the outcome into text, empty for success. The check runs this probe at most twice and
 * logs only when both runs fail. A single replaceable function object, shared by all callers,
 * takes the place of the real probe while it is set.
 */
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "forms/Printer.h"
#include "vb/Clock.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QFile>

namespace DKLIB_DEZI_Formularios::B_IMPRESION_PDF {

namespace {

void SondaImpresora()
{
    const QString fichero = win::TempFileName(win::TempFolder(), QStringLiteral("PDF"));
    if (fichero.isEmpty())
        vb::Raise(vb::errFileNotFound, QStringLiteral("No se puede crear un fichero temporal para la prueba del PDF"),
                  QString());
    try {
        {
            // The inner block ends the printer's life before the file is removed below.
            forms::PdfPrinter impresora(fichero);
        }
    } catch (...) {
        QFile::remove(fichero);
        throw;
    }
    QFile::remove(fichero);
}

PdfProbe& Sonda()
{
    static PdfProbe sonda;
    return sonda;
}

// Runs the probe once: "" when it passed, else the failure's description.
QString Probar()
{
    try {
        if (Sonda())
            Sonda()();
        else
            SondaImpresora();
        return QString();
    } catch (const std::exception& e) {
        const QString texto = vb::ErrDescription(e);
        // An error without a description must still yield some text, because an empty result means
        // success.
        return texto.isEmpty() ? QStringLiteral("Error %1").arg(vb::ErrNumber(e)) : texto;
    }
}

} // namespace

void SetPdfProbe(PdfProbe probe)
{
    Sonda() = std::move(probe);
}

bool booComponentePDFDisponible()
{
    if (Probar().isEmpty())
        return true;
    // The first failure's text is dropped; if this second run fails too, its text is the one
    // logged.
    const QString error = Probar();
    if (error.isEmpty())
        return true;
    RegistrarErrorPDF(error);
    return false;
}

void RegistrarErrorPDF(const QString& p_strMensaje)
{
    const QString fichero = VUV_FIC::strComponerRuta(win::WindowsFolder(), QStringLiteral("TZK.INI"));
    const QString seccion = QStringLiteral("ImpresionPDF");
    // One clock reading serves both values, so date and hour cannot fall on different sides of
    // midnight. Each write has its own trap, so a failed one does not stop the next.
    const QDateTime ahora = vb::Now();
    vb::IgnoreErrors([&] {
        VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("Fecha"),
                                 ahora.toString(QStringLiteral("yyyy/MM/dd")));
    });
    vb::IgnoreErrors([&] {
        VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("Hora"), ahora.toString(QStringLiteral("HH:mm:ss")));
    });
    vb::IgnoreErrors([&] { VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("Error"), p_strMensaje); });
}

} // namespace DKLIB_DEZI_Formularios::B_IMPRESION_PDF
