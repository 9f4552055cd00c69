/*
 * Connects the window-free chooser interface to the real forms: each call goes straight to
 * F_SELECDIRECT or to the screen's pointer, and the class keeps no state of its own.
 */
#include "DKPRN_GSAL/Formularios/FormDestinationChooser.h"

#include "DKPRN_GSAL/Formularios/F_SELECDIRECT.h"
#include "forms/Application.h"

namespace DKPRN_GSAL_Formularios {

bool FormDestinationChooser::ChooseDestination(const std::shared_ptr<DKPRN_GMI::clsGestorMensajes>& mensajes,
                                               const QString& idioma, QString& path)
{
    F_SELECDIRECT seleccion;
    seleccion.GestorMensajes = mensajes;
    seleccion.strIdioma = idioma;
    // The table and the language are assigned before this, since loading the window reads them for
    // its captions.
    seleccion.Show(forms::vbModal);
    forms::DoEvents();
    // Written on Cancel too, so the path counts only when the result is True.
    path = seleccion.strPath;
    return seleccion.booAceptado;
}

int FormDestinationChooser::MousePointer() const
{
    return forms::Screen::MousePointer();
}

void FormDestinationChooser::SetMousePointer(int pointer)
{
    forms::Screen::SetMousePointer(pointer);
}

std::unique_ptr<DKPRN_GSAL::DestinationChooser> RegisterDestinationChooser()
{
    return DKPRN_GSAL::SetDestinationChooser(std::make_unique<FormDestinationChooser>());
}

} // namespace DKPRN_GSAL_Formularios
