#pragma once
// The rectification half of a declaration's totals.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <cstdint>

namespace DEKOR_2012_Datos {

// Reads the rectifications of the declaration of p_colDatos ("DECLARANTE", "DECLARACION"; left as it
// is): how many there are, the sum of their corrected bases and the number of records they give in a
// data file. False, with the three left as they were, when the rectifications cannot be read; raises
// on an unexpected error.
bool booTotalesRectificaciones(const vb::Collection& p_colDatos, int32_t& p_lngRectDec, vb::Currency& p_curTotBaseRect,
                               int32_t& p_lngNumRect, const QString& p_strIdioma);

} // namespace DEKOR_2012_Datos
