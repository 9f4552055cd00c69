/*
 * Fills three slots of the shared Subventanas table with functions that build a dialog, hand it
 * the caller's document, show it modally and answer its booAceptar. The dialog dies when the
 * function returns, so the caller gets nothing back but that answer and what the dialog wrote into
 * the document. The registration must run before a document window's buttons are used.
 */
#include "DKDOC/Formularios/HeaderDialogHooks.h"

#include "DKDOC/Formularios/F_CAB_REC.h"
#include "DKDOC/Formularios/F_CAB_REQ.h"
#include "DKDOC/Formularios/F_IDENTIFICACION.h"
#include "DKDOC/Formularios/F_SOL_SUSPENSION.h"
#include "DKDOC/Formularios/Subventanas.h"

#include <memory>

namespace DKDOC_Formularios {

void RegisterHeaderDialogs()
{
    Subventanas& s = Subventanas::Instance();
    s.Cabecera = [](const QString& p_strVentana, DKDOC::DocumentFrame& p_objDocumento, const QString& p_strIdioma,
                    const QString& p_strModelo, bool& p_booAlta) {
        std::unique_ptr<HeaderDialog> dialogo;
        // Two names are expected, but any name other than F_CAB_REC opens the requirement header.
        if (p_strVentana == QLatin1String("F_CAB_REC"))
            dialogo = std::make_unique<F_CAB_REC>();
        else
            dialogo = std::make_unique<F_CAB_REQ>();
        dialogo->Inicializar(p_objDocumento, p_strIdioma, p_strModelo, p_booAlta);
        dialogo->Show(forms::vbModal);
        return dialogo->booAceptar;
    };
    s.Identificacion = [](DKDOC::DocumentFrame& p_objRecurso, const QString& p_strIdioma, const QString& p_strModelo,
                          bool& p_booAlta) {
        F_IDENTIFICACION dialogo;
        dialogo.Inicializar(p_objRecurso, p_strIdioma, p_strModelo, p_booAlta);
        dialogo.Show(forms::vbModal);
        return dialogo.booAceptar;
    };
    s.Suspension = [](DKDOC::DocumentFrame& p_objRecurso, const QString& p_strIdioma, bool& p_booAlta) {
        F_SOL_SUSPENSION dialogo;
        dialogo.Inicializar(p_objRecurso, p_strIdioma, p_booAlta);
        dialogo.Show(forms::vbModal);
        return dialogo.booAceptar;
    };
}

} // namespace DKDOC_Formularios
