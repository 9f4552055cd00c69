/*
 * Forwards the library's boxes, missing-object error and blank test to the vb layer, so that its
 * classes share one form of each.
 */
#include "DKLIB_GERR/Library.h"

#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

namespace DKLIB_GERR {

void Informar(int p_intIcono, const QString& p_strTexto, const QString& p_strTitulo)
{
    Componente().MsgBox(p_strTexto, p_intIcono, p_strTitulo);
}

void ObjetoNoEstablecido(const QString& p_strOrigen)
{
    vb::Raise(vb::errObjectNotSet, p_strOrigen);
}

bool EnBlanco(const QString& p_strTexto)
{
    return vb::Trim(p_strTexto).isEmpty();
}

} // namespace DKLIB_GERR
