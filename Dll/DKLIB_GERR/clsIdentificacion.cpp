#include "DKLIB_GERR/clsIdentificacion.h"

#include "Comun/VUV_COL.h"
#include "DKLIB_GERR/Library.h"
#include "vb/Conversions.h"

namespace DKLIB_GERR {

bool clsIdentificacion::booAgregarClave(QString& p_strCampo, QString& p_strValorCampo)
{
    try {
        p_strCampo = vb::Trim(vb::UCase(p_strCampo));
        p_strValorCampo = vb::Trim(vb::UCase(p_strValorCampo));
        if (VUV_COL::booExisteClave(p_strCampo, colClaves)) {
            Informar(QStringLiteral("La clave ") + p_strCampo + QStringLiteral(" ya existe en la lista de claves"),
                     QStringLiteral("Agregar Clave"));
            return false;
        }
        colClaves.Add(p_strValorCampo, p_strCampo);
        return true;
    } catch (const vb::RuntimeError& e) {
        Informar(e.Description(), QStringLiteral("Agregar Clave"));
        return false;
    }
}

bool clsIdentificacion::booAgregarClave(const QString& p_strCampo, const QString& p_strValorCampo)
{
    QString campo = p_strCampo;
    QString valor = p_strValorCampo;
    return booAgregarClave(campo, valor);
}

QString clsIdentificacion::strValorClave(QString& p_strCampo) const
{
    try {
        p_strCampo = vb::Trim(vb::UCase(p_strCampo));
        if (!VUV_COL::booExisteClave(p_strCampo, colClaves)) {
            Informar(QStringLiteral("La clave ") + p_strCampo + QStringLiteral(" no existe en la lista de claves"),
                     QStringLiteral("Valor Clave"));
            return QString();
        }
        return colClaves.ItemText(p_strCampo);
    } catch (const vb::RuntimeError& e) {
        Informar(e.Description(), QStringLiteral("Valor Clave"));
        return QString();
    }
}

QString clsIdentificacion::strValorClave(const QString& p_strCampo) const
{
    QString campo = p_strCampo;
    return strValorClave(campo);
}

} // namespace DKLIB_GERR
