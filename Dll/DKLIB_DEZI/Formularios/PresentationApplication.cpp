/*
 * Passes a payment method change on to the presentation object if its class also implements
 * PaymentMethodChange, which a dynamic_cast finds out, and raises a run-time error if not.
 */
#include "DKLIB_DEZI/Formularios/PresentationApplication.h"

#include "vb/RuntimeError.h"

namespace DKLIB_DEZI_Formularios {

bool booModificarFormaPago(PresentationApplication& p_objPresentacion, clsGesPresentacion& p_objGesPresentacion,
                           vb::CollectionPtr& p_colDeclaracion)
{
    auto* cambio = dynamic_cast<PaymentMethodChange*>(&p_objPresentacion);
    if (!cambio)
        vb::Raise(vb::errNoSuchProperty);
    return cambio->booModificarFormaPago(p_objGesPresentacion, p_colDeclaracion);
}

} // namespace DKLIB_DEZI_Formularios
