/*
 * Reads one property of an instance as text: asks the object manager for the property's memory
 * type, prepares a variant of that type, has the manager fill it and converts the result. The
 * object manager must already be loaded.
 */
#include "DKDOC/PropertyText.h"

#include "DKDOC/VARGLOBAL.h"
#include "DKDOC_GOBJ/ObjectTypes.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/RuntimeError.h"

namespace DKDOC {

QString TextoPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Instancia)
{
    const DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(VARGLOBAL::Instance().objGestorObjetos);
    // The object manager copies a value into a variable that holds the property's own kind.
    const QString tipo = objetos.strTipoMemoria(p_strObjeto, p_strPropiedad);
    QVariant valor;
    if (tipo == DKDOC_GOBJ::kLNG)
        valor = qint32(0);
    else if (tipo == DKDOC_GOBJ::kCUR)
        valor = QVariant::fromValue(vb::Currency());
    else if (tipo == DKDOC_GOBJ::kBOO)
        valor = false;
    else
        valor = QString();
    // The variant must already have the right type here. A kLNG property holding 5 starts from
    // qint32(0), receives 5 and is returned as "5".
    objetos.RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Instancia);
    return vb::CStr(valor);
}

} // namespace DKDOC
