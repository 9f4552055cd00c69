#pragma once
// The screen manager. Its screen definitions and interfaces are not loaded yet: the pick list
// answers that nothing was chosen, no control is found and the focus is left where it is.
#include "DKLIB_GPAN/IGestorPantallas.h"

namespace DKLIB_GPAN {

class clsGestorPantallas : public IGestorPantallas {
public:
    bool booDesplegarListaDescripciones(vb::Collection& p_Lista, const QString& p_strIdioma, QString& p_strCodigo,
                                        QString& p_strDescripcion, const QString& p_strTitulo, int32_t p_lngAncho,
                                        int32_t p_lngAlto, bool p_booOrdenable, const QString& p_strCaptionOption1,
                                        const QString& p_strCaptionOption2, bool p_booMostrarListaExtendida) override;
    bool booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, forms::Control*& p_Control) override;
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                 const QString& p_strInterfaz) override;
};

} // namespace DKLIB_GPAN
