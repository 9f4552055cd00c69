/*
 * Connects the backup manager's interfaces to the real windows. Each choosing call creates its
 * form, copies the inputs into it, shows it modally and reads the answer after it closes, so no
 * state passes from one call to the next. VentanasCopia bundles one object of each kind for the
 * manager to share.
 */
#include "DKLIB_GCS/Formularios/VentanasCopia.h"

#include "DKLIB_GCS/Formularios/ClsLLamarInforme.h"
#include "DKLIB_GCS/Formularios/F_ELEGIR.h"
#include "DKLIB_GCS/Formularios/F_GUARDAR.h"
#include "forms/Application.h"

namespace DKLIB_GCS_Formularios {

bool SelectorGuardar::booElegir(const QString& strIdioma, const QString& strPathDefecto,
                                const QString& strArchivoDefecto, QString& p_strArchivoEscogido)
{
    F_GUARDAR f;
    f.strIdioma = strIdioma;
    f.strPathDefecto = strPathDefecto;
    f.strArchivoDefecto = strArchivoDefecto;
    f.Show(forms::vbModal);
    // On Cancel the caller's path is left as it was; only the result tells that nothing was
    // chosen.
    if (f.booAceptar)
        p_strArchivoEscogido = f.strArchivoEscogido();
    return f.booAceptar;
}

bool SelectorRestaurar::booElegir(const QString& strIdioma, const QString& strPathDefecto,
                                  const QList<DKLIB_GCS::ExtensionCopia>& colExtensiones, QString& p_strArchivoEscogido)
{
    F_ELEGIR f;
    f.strIdioma = strIdioma;
    f.strPathDefecto = strPathDefecto;
    // The file types must be added before Show, since that call returns only when the user has
    // finished.
    for (const DKLIB_GCS::ExtensionCopia& e : colExtensiones)
        f.AddExtension(e.strWildCard, e.strDes_Cas, e.strDes_Eus);
    f.Show(forms::vbModal);
    if (f.booAceptar)
        p_strArchivoEscogido = f.strArchivoEscogido();
    return f.booAceptar;
}

bool InformeCopia::booAceptarContenido(const DKLIB_GCS::DatosInformeCopia& p_Datos)
{
    ClsLLamarInforme informe;
    informe.strBDL = p_Datos.strBDL;
    informe.strConfiguracion = p_Datos.strConfiguracion;
    informe.SetstrRutaCs(p_Datos.strRutaCs);
    informe.strIdioma = p_Datos.strIdioma;
    informe.strBDE = p_Datos.strBDE;
    // The queries keep the order of the list they come in. They are registered before
    // MostrarFormularioInforme, whose answer is then read from booAceptar.
    for (const QString& consulta : p_Datos.colConsultas)
        informe.booAgregarConsultas(consulta);
    informe.strTituloListaElementos = p_Datos.strTituloListaElementos;
    informe.strTituloNumElementos = p_Datos.strTituloNumElementos;
    informe.MostrarFormularioInforme();
    return informe.booAceptar;
}

int PunteroPantalla::MousePointer() const
{
    return forms::Screen::MousePointer();
}

void PunteroPantalla::SetMousePointer(int p_intPuntero)
{
    forms::Screen::SetMousePointer(p_intPuntero);
}

DKLIB_GCS::VentanasCopiaSeguridad VentanasCopia()
{
    return {std::make_shared<SelectorGuardar>(), std::make_shared<SelectorRestaurar>(),
            std::make_shared<InformeCopia>(), std::make_shared<PunteroPantalla>()};
}

} // namespace DKLIB_GCS_Formularios
