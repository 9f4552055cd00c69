#pragma once
// What the presentation manager's selection screen calls on the application's presentation object,
// which the application implements; the object calls the manager's members back during the work.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class PresentationApplication {
public:
    virtual ~PresentationApplication() = default;
    // Checks the selected rows (keyed by the list query's field names) for the action "P" (print) or
    // "I" (Internet file); each problem adds one text to p_colErrores. True when none was added.
    virtual bool booValidarSeleccion(vb::Collection& p_colDeclaraciones, QString& p_strAccion,
                                     vb::Collection& p_colErrores, bool p_booPantalla) = 0;
    // Presents the selected rows. p_booRefrescar comes back True when the list has to be reloaded;
    // p_objGesPresentacion is the manager that called, or none.
    virtual bool booRealizarPresentacion(vb::Collection& p_colDeclaraciones, QString& p_strAccion, bool& p_booRefrescar,
                                         clsGesPresentacion* p_objGesPresentacion) = 0;
};

// The change of payment method, which an application's presentation object may offer besides.
class PaymentMethodChange {
public:
    virtual ~PaymentMethodChange() = default;
    // True when something changed and the list is to be reloaded.
    virtual bool booModificarFormaPago(clsGesPresentacion& p_objGesPresentacion,
                                       vb::CollectionPtr& p_colDeclaracion) = 0;
};

// Calls booModificarFormaPago on an object that offers it; an object without it raises run-time
// error 438, as a call of a member the object lacks does.
bool booModificarFormaPago(PresentationApplication& p_objPresentacion, clsGesPresentacion& p_objGesPresentacion,
                           vb::CollectionPtr& p_colDeclaracion);

} // namespace DKLIB_DEZI_Formularios
