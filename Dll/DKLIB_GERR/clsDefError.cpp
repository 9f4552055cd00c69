/*
 * Normalises severity texts before comparing them with the catalogue's codes, leaving the stored
 * strTipo unchanged.
 */
#include "DKLIB_GERR/clsDefError.h"

#include "DKLIB_GERR/Library.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "vb/Conversions.h"

namespace DKLIB_GERR {

bool clsDefError::booValidarTipoError(QString& p_strTipo) const
{
    // The normalised text is written back even when the result is false, so booCargarErrores can
    // show it in its box.
    p_strTipo = vb::Trim(vb::UCase(p_strTipo));
    return p_strTipo == clsGestorErrores::strCodigoGRAVE() || p_strTipo == clsGestorErrores::strCodigoAVISO() ||
           p_strTipo == clsGestorErrores::strCodigoMENSAJE();
}

bool clsDefError::booEsAviso(const clsGestorErrores& p_objGesErrores) const
{
    // strTipo holds the text as stored, so each severity test normalises a copy: " aviso " matches
    // "AVISO".
    const QString tipo = vb::Trim(vb::UCase(strTipo));
    return tipo == p_objGesErrores.strCodigoAVISO() || tipo == QLatin1String("AVI");
}

bool clsDefError::booEsGrave(const clsGestorErrores& p_objGesErrores) const
{
    const QString tipo = vb::Trim(vb::UCase(strTipo));
    return tipo == p_objGesErrores.strCodigoGRAVE() || tipo == QLatin1String("GRV");
}

bool clsDefError::booEsMensaje(const clsGestorErrores& p_objGesErrores) const
{
    const QString tipo = vb::Trim(vb::UCase(strTipo));
    return tipo == p_objGesErrores.strCodigoMENSAJE() || tipo == QLatin1String("MEN");
}

} // namespace DKLIB_GERR
