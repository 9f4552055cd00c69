/*
 * Stores texts under keys in one collection and reads them back. Adding and reading both trim and
 * upper-case the key before they touch the collection, so a value added under " dni " is found
 * again as "DNI". The const overloads do no work of their own: they copy their arguments and hand
 * the copies to the overloads that rewrite them.
 */
#include "DKLIB_GERR/clsIdentificacion.h"

#include "Comun/VUV_COL.h"
#include "DKLIB_GERR/Library.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GERR {

bool clsIdentificacion::booAgregarClave(QString& p_strCampo, QString& p_strValorCampo)
{
    return vb::Trap(Componente(), QStringLiteral("Agregar Clave"), false, [&] {
        p_strCampo = vb::Trim(vb::UCase(p_strCampo));
        p_strValorCampo = vb::Trim(vb::UCase(p_strValorCampo));
        if (VUV_COL::booExisteClave(p_strCampo, colClaves)) {
            Informar(vb::vbExclamation,
                     QStringLiteral("La clave ") + p_strCampo + QStringLiteral(" ya existe en la lista de claves"),
                     QStringLiteral("Agregar Clave"));
            return false;
        }
        // The item goes first and the key second, the reverse of this method's own parameters.
        colClaves.Add(p_strValorCampo, p_strCampo);
        return true;
    });
}

bool clsIdentificacion::booAgregarClave(const QString& p_strCampo, const QString& p_strValorCampo)
{
    // The copies are not const, so the call below picks the rewriting overload; passing the
    // parameters themselves would call this function again without end.
    QString campo = p_strCampo;
    QString valor = p_strValorCampo;
    return booAgregarClave(campo, valor);
}

QString clsIdentificacion::strValorClave(QString& p_strCampo) const
{
    return vb::Trap(Componente(), QStringLiteral("Valor Clave"), QString(), [&] {
        p_strCampo = vb::Trim(vb::UCase(p_strCampo));
        if (!VUV_COL::booExisteClave(p_strCampo, colClaves)) {
            Informar(vb::vbExclamation,
                     QStringLiteral("La clave ") + p_strCampo + QStringLiteral(" no existe en la lista de claves"),
                     QStringLiteral("Valor Clave"));
            return QString();
        }
        return colClaves.ItemText(p_strCampo);
    });
}

QString clsIdentificacion::strValorClave(const QString& p_strCampo) const
{
    QString campo = p_strCampo;
    return strValorClave(campo);
}

} // namespace DKLIB_GERR
