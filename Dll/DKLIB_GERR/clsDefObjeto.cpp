/*
 * Finds a field's definition by its normalised name, showing a box and returning null when there
 * is none.
 */
#include "DKLIB_GERR/clsDefObjeto.h"

#include "DKLIB_GERR/Library.h"
#include "vb/Conversions.h"

namespace DKLIB_GERR {

std::shared_ptr<clsDefCampo> clsDefObjeto::objCampo(QString& p_strNombreCampo) const
{
    // Normalising comes first so that the look-up, the box and the caller's variable all use the
    // same form.
    p_strNombreCampo = vb::Trim(vb::UCase(p_strNombreCampo));
    if (colCampos && !p_strNombreCampo.isEmpty() && colCampos->Contains(p_strNombreCampo))
        return vb::ToObjectAs<clsDefCampo>(colCampos->Item(p_strNombreCampo));
    Informar(vb::vbExclamation,
             QStringLiteral("No existe el campo ") + p_strNombreCampo + QStringLiteral(" en el objeto ") +
                 vb::UCase(strNombre),
             QStringLiteral("Propiedad Obtener Campo"));
    return nullptr;
}

std::shared_ptr<clsDefCampo> clsDefObjeto::objCampo(const QString& p_strNombreCampo) const
{
    // The copy takes the written-back name, so a constant argument can use the same look-up.
    QString nombre = p_strNombreCampo;
    return objCampo(nombre);
}

} // namespace DKLIB_GERR
