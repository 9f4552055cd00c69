/*
 * Gives the program's forms the concrete screen manager held in the globals and applies its named
 * definitions to them.
 */
#include "Inicio/ScreenManager.h"

#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/VarGlobal.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

namespace VarGlobal {

DKLIB_GPAN::clsGestorPantallas& GestorPantallas()
{
    // The cast gives null both for an empty pointer and for a manager of another class, so one
    // test covers the two.
    auto* gestor = dynamic_cast<DKLIB_GPAN::clsGestorPantallas*>(Instance().objGestorPantallas.get());
    if (!gestor)
        vb::Raise(vb::errObjectNotSet);
    return *gestor;
}

bool InicializarPantalla(forms::Form& p_Form, const QString& p_strNombre, const QString& p_strIdioma,
                         bool p_booCentrar)
{
    auto definicion =
        vb::ToObjectAs<DKLIB_GPAN::clsDefinicionPantalla>(GestorPantallas().Definiciones.Item(p_strNombre));
    if (!definicion)
        vb::Raise(vb::errTypeMismatch);
    return definicion->booInicializarPantalla(p_Form, p_strIdioma, p_booCentrar);
}

} // namespace VarGlobal
