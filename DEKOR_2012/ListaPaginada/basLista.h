#pragma once
// Helpers of the list control's printout.
#include <QString>

namespace DEKOR_2012_ListaPaginada::basLista {

// Fits a text into a width: trimmed, cut to its leftmost `p_intAncho` characters (and trimmed again),
// then padded with blanks: alignment 0 on the right, 1 on the left, 2 half (rounded down) on the left
// and the rest on the right; any other alignment leaves it unpadded.
QString strAjustar(const QString& p_strTexto, int p_intAlineacion, int p_intAncho);

} // namespace DEKOR_2012_ListaPaginada::basLista
