/*
 * Shows a help document by one of two routes. The kind picks the route: browser kinds go to a
 * modal F_INTERNET window, the rest to the program associated with the file, once a look-up has
 * found one. MostrarAyuda only supplies strRuta as the folder and leaves the work to Ayuda.
 */
#include "DKLIB_GAYU/Formularios/clsGestorAyuda.h"

#include "DKLIB_GAYU/Formularios/F_INTERNET.h"
#include "DKLIB_GAYU/HelpFiles.h"
#include "vb/ErrorTrap.h"
#include "win/DocumentOpener.h"
#include "win/ProgramAssociation.h"
#include "win/Processes.h"

namespace DKLIB_GAYU_Formularios {

namespace {

const vb::Componente& ComponenteAyuda()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_GAYU"));
    return c;
}

} // namespace

QVariant clsGestorAyuda::Ayuda(const QString& p_strRuta, const QString& p_strNombre, const QString& p_strIdioma,
                               const QString& p_strMarcador, const QString& p_strExtenFichero)
{
    using namespace DKLIB_GAYU::HelpFiles;
    // A return inside the lambda leaves only the lambda, so each route ends at the empty QVariant
    // below.
    vb::Trap(ComponenteAyuda(), vb::ErrorHandler(QStringLiteral("Gestor Ayuda")), [&] {
        const QString fichero = HelpFileName(p_strRuta, p_strNombre, p_strIdioma, p_strExtenFichero);
        const QString direccion = HelpAddress(fichero, p_strMarcador);
        if (IsBrowserKind(p_strExtenFichero)) {
            // The window lives on the stack: its language and address must be set before Show,
            // which blocks until the user closes it.
            F_INTERNET ventana;
            ventana.strIdioma = p_strIdioma;
            ventana.strURL = direccion;
            ventana.Show(forms::vbModal);
            return;
        }
        // The look-up takes the bare file name, since the bookmark is no part of the file on disk.
        const win::Association programa = win::FindAssociatedProgram(fichero);
        if (programa.result <= 32) {
            ComponenteAyuda().MsgBox(LookupFailureText(programa.result), vb::vbOKOnly);
            return;
        }
        // What the program starts with is not examined: a failed start is not reported.
        if (IsAddressBrowser(programa.program) && !p_strMarcador.trimmed().isEmpty())
            win::StartProgram(programa.program, {direccion});
        else
            win::OpenDocument(fichero);
    });
    return QVariant();
}

void clsGestorAyuda::MostrarAyuda(const QString& p_strNombre, const QString& p_strIdioma,
                                  const QString& p_strMarcador, const QString& p_strExtenFichero)
{
    vb::IgnoreErrors([&] { Ayuda(strRuta, p_strNombre, p_strIdioma, p_strMarcador, p_strExtenFichero); });
}

} // namespace DKLIB_GAYU_Formularios
