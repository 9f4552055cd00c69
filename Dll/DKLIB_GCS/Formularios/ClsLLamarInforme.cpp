/*
 * Gathers the report's inputs, hands them to a new F_INFORME_CS and brings back the user's answer.
 */
#include "DKLIB_GCS/Formularios/ClsLLamarInforme.h"

#include "DKLIB_GCS/Componente.h"
#include "DKLIB_GCS/Formularios/F_INFORME_CS.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GCS_Formularios {

ClsLLamarInforme::ClsLLamarInforme() : m_colConsultas(vb::Collection::New()) {}

bool ClsLLamarInforme::booAgregarConsultas(const QString& p_strNombreConsultas)
{
    return vb::Trap(DKLIB_GCS::Componente(), "Agregar Consultas", false, [&] {
        // The name is both item and key, so a second Add of it throws and the trap returns False.
        m_colConsultas->Add(p_strNombreConsultas, p_strNombreConsultas);
        return true;
    });
}

void ClsLLamarInforme::MostrarFormularioInforme()
{
    vb::Trap(DKLIB_GCS::Componente(), "Mostrar Formulario Imforme", [&] {
        F_INFORME_CS informe;
        informe.strBDE = strBDE;
        informe.strBDL = strBDL;
        informe.strConfiguracion = strConfiguracion;
        informe.strRutaCs = m_strRutaCs;
        informe.SetstrIdioma(strIdioma);
        informe.colConsultas = m_colConsultas;
        informe.strTituloListaElementos = strTituloListaElementos;
        informe.strTituloNumElementos = strTituloNumElementos;
        informe.Show(forms::vbModal);
        // Read once the modal Show has returned, while informe still exists; an error before this
        // line leaves booAceptar as it was.
        booAceptar = informe.booAceptar;
    });
}

} // namespace DKLIB_GCS_Formularios
