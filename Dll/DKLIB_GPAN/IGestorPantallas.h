#pragma once
// The members of the screen manager that the main program's shared procedures call on the global
// manager: the pick list of a code list, the control bound to an object property on a screen and
// the focus on that control. Any object offering them serves (tests give their own).
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace DKLIB_GPAN {

class IGestorPantallas {
public:
    virtual ~IGestorPantallas() = default;

    // Shows the entries of a code list ("CODIGO", "DES_CAS", "DES_EUS") in the language as a modal
    // pick list; true when the user chose one, whose code and description come back.
    virtual bool booDesplegarListaDescripciones(vb::Collection& p_Lista, const QString& p_strIdioma,
                                                QString& p_strCodigo, QString& p_strDescripcion,
                                                const QString& p_strTitulo, int32_t p_lngAncho, int32_t p_lngAlto,
                                                bool p_booOrdenable, const QString& p_strCaptionOption1,
                                                const QString& p_strCaptionOption2,
                                                bool p_booMostrarListaExtendida) = 0;

    // The control of the form bound to the object's property in the screen interface named; true
    // when found (p_Control is null otherwise).
    virtual bool booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz,
                                             const QString& p_strObjeto, const QString& p_strPropiedad,
                                             forms::Control*& p_Control) = 0;

    // Gives the focus to the control bound to the object's property on that screen.
    virtual void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                         const QString& p_strInterfaz) = 0;
};

} // namespace DKLIB_GPAN
