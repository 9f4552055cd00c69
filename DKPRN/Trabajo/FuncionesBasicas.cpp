/*
 * Composes the version text from the global version numbers and the parameters object's answer,
 * and prepares barcode text through two shared conversions, host characters first and OEM second.
 */
#include "Trabajo/FuncionesBasicas.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/FuncionesBasicasHOST.h"
#include "DKPRN_GMI/TzkProvider.h"
#include "Trabajo/Principal.h"
#include "vb/Conversions.h"

#include <exception>

namespace DKPRN_Trabajo::FuncionesBasicas {

QString strTextoVersion(vb::Object* p_objParametros, const QString& p_strPrefijo)
{
    const GlobalesPrincipal& g = Principal();
    // Version 3.2, revision 1, with prefix "AB" and no BooTzk gives "V3.2.1 2-AB".
    QString texto = QStringLiteral("V%1.%2").arg(g.intMajor).arg(g.intMinor);
    if (g.intRevision > 0)
        texto += QStringLiteral(".%1").arg(g.intRevision);
    bool tzk = false;
    try {
        // The cast yields null for a null object as well as for another class, and tzk then stays
        // false.
        if (auto* proveedor = dynamic_cast<DKPRN_GMI::TzkProvider*>(p_objParametros))
            tzk = proveedor->BooTzk();
    } catch (const std::exception&) {
        // A parameters object that cannot answer counts as one without BooTzk.
    }
    texto += tzk ? QStringLiteral(" 1") : QStringLiteral(" 2");
    if (!vb::Trim(p_strPrefijo).isEmpty())
        texto += QLatin1Char('-') + p_strPrefijo;
    return texto;
}

QString strConvertirHOST_OEM(QString& p_strTexto)
{
    if (!::FuncionesBasicas::booConvertirHOSTMayusculas(p_strTexto))
        return QString();
    return ::FuncionesBasicas::strAnsiAOem(p_strTexto);
}

} // namespace DKPRN_Trabajo::FuncionesBasicas
