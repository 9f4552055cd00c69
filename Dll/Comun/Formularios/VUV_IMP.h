#pragma once
// Printing of fixed-width lines: each line in a Courier face so that columns made of blanks line up.
#include <QString>
#include <cstdint>

namespace VUV_IMP {

// Prints one line on the current printer, whose document the caller starts and ends: twips, a
// transparent "Courier new" (or "Courier" where the printer lacks it) of the given size, bold as the
// flag says; the text as it stands, then the next line. Every failing step is passed over silently.
void ImprimirCadena(bool p_booNegrita, const QString& p_strCadena, int32_t p_lngTama);

// The font steps of ImprimirCadena alone, for printers of lines that report a failing line
// themselves: twips, transparent "Courier new" (or "Courier"), size and bold; each failing step is
// passed over silently.
void SetLineFont(bool p_booNegrita, int32_t p_lngTama);

} // namespace VUV_IMP
