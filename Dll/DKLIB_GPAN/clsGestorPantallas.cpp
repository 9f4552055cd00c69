#include "DKLIB_GPAN/clsGestorPantallas.h"

namespace DKLIB_GPAN {

bool clsGestorPantallas::booDesplegarListaDescripciones(vb::Collection&, const QString&, QString& p_strCodigo,
                                                        QString& p_strDescripcion, const QString&, int32_t, int32_t,
                                                        bool, const QString&, const QString&, bool)
{
    p_strCodigo.clear();
    p_strDescripcion.clear();
    return false;
}

bool clsGestorPantallas::booObtenerReferenciaControl(forms::Form&, const QString&, const QString&, const QString&,
                                                     forms::Control*& p_Control)
{
    p_Control = nullptr;
    return false;
}

void clsGestorPantallas::Enfocar(const QString&, const QString&, forms::Form&, const QString&) {}

} // namespace DKLIB_GPAN
