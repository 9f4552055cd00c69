/*
 * Gives the main window a blank declarant record and runs the presenter's editor modally over the
 * stored data.
 */
#include "EntradaDatos/MainWindowDataEntry.h"

#include "Datos/clsDeclarante.h"
#include "Datos/clsPresentador.h"
#include "EntradaDatos/F_PRESENTADOR.h"
#include "forms/Application.h"

namespace DEKOR_2012_EntradaDatos {

vb::CollectionPtr MainWindowDataEntry::NuevoDeclarante()
{
    vb::CollectionPtr declarante = vb::Collection::New();
    DEKOR_2012_Datos::clsDeclarante().booNUEVO(declarante);
    return declarante;
}

void MainWindowDataEntry::MostrarPresentador(const QString& p_strIdioma, const QString& p_strNif)
{
    const vb::CollectionPtr datos = vb::Collection::New();
    DEKOR_2012_Datos::clsPresentador().booObtenerPresentadorRepresentante(*datos);
    F_PRESENTADOR editor;
    editor.strIdioma = p_strIdioma;
    // With an empty NIF the records just read are not handed over, which leaves the editor to load
    // the presenter itself or open as new.
    if (!p_strNif.isEmpty()) {
        editor.strNif = p_strNif;
        editor.colDatos = datos;
    }
    editor.Show(forms::vbModal);
    forms::DoEvents();
}

} // namespace DEKOR_2012_EntradaDatos
