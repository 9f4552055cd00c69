#include "DKLIB_GPAN/clsInterfazPantalla.h"

#include "Comun/FCC.h"
#include "DKLIB_GPAN/B_Controles.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "vb/RuntimeError.h"

namespace DKLIB_GPAN {

bool clsInterfazPantalla::booObtenerControl(forms::Form& p_Form, const QString& p_strObjeto,
                                            const QString& p_strPropiedad, forms::Object*& p_Control)
{
    vb::CollectionPtr vinculo;
    try {
        vinculo = Controles.ItemCollection(clsGestorPantallas::strClaveCampoInterfaz(p_strObjeto, p_strPropiedad));
    } catch (const vb::RuntimeError& e) {
        (GestorPantallas ? GestorPantallas->Componente() : ComponenteGPAN())
            .MsgBox(e.Description(), vb::vbInformation, QStringLiteral("Obtener Control"));
        return false;
    }
    return B_Controles::booAsignarControl(p_Form, vinculo->ItemText(4), FCC::lngBAS_MEM(vinculo->ItemText(5), 20),
                                          vinculo->ItemText(6), p_Control);
}

} // namespace DKLIB_GPAN
