/*
 * Looks the table up among the database's definitions, turning a null handle or a run-time error
 * into false.
 */
#include "ExisteTabla.h"

#include "RuntimeError.h"

namespace VUV_BAS {

bool booExisteTabla(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    if (!p_Dtb)
        return false;
    try {
        return p_Dtb->FindTableDef(p_strTabla).has_value();
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

} // namespace VUV_BAS
