/*
 * Keeps texts by language code in a collection that the first Add creates; until then the count is
 * 0 and each text is empty.
 */
#include "DKLIB_VAL7/clsTextoIdioma.h"

#include "vb/Conversions.h"

namespace DKLIB_VAL7 {

void clsTextoIdioma::Add(const QString& p_strIdioma, const QString& p_strTexto)
{
    if (!colTextos)
        colTextos = vb::Collection::New();
    // Tested first, so the earliest text for a code stays.
    if (!colTextos->Contains(p_strIdioma))
        colTextos->Add(vb::Trim(p_strTexto), p_strIdioma);
}

int16_t clsTextoIdioma::intCount() const
{
    return colTextos ? int16_t(colTextos->Count()) : int16_t(0);
}

QString clsTextoIdioma::strTexto(const QString& p_strIdioma) const
{
    return colTextos && colTextos->Contains(p_strIdioma) ? colTextos->ItemText(p_strIdioma) : QString();
}

} // namespace DKLIB_VAL7
