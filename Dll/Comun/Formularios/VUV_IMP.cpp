/*
 * Prints text lines on the current printer in a fixed-width font. ImprimirCadena sets the font
 * through SetLineFont before each line, so a line does not rely on the font left by the one
 * before. Each printer call runs in its own step, so a failing one does not stop those after it.
 */
#include "Comun/Formularios/VUV_IMP.h"

#include "forms/Printer.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

namespace VUV_IMP {

namespace {
// Runs one step; a run-time error skips it.
template <class F>
void paso(F&& f)
{
    try {
        f();
    } catch (const vb::RuntimeError&) {
    }
}
} // namespace

void ImprimirCadena(bool p_booNegrita, const QString& p_strCadena, int32_t p_lngTama)
{
    SetLineFont(p_booNegrita, p_lngTama);
    paso([&] { forms::CurrentPrinter().Print(p_strCadena); });
}

void SetLineFont(bool p_booNegrita, int32_t p_lngTama)
{
    paso([] { forms::CurrentPrinter().SetScaleMode(forms::vbTwips); });
    paso([] { forms::CurrentPrinter().SetFontTransparent(true); });
    paso([] { forms::CurrentPrinter().SetFontName(QStringLiteral("Courier new")); });
    paso([&] { forms::CurrentPrinter().SetFontSize(p_lngTama); });
    paso([&] { forms::CurrentPrinter().SetFontBold(p_booNegrita); });
    paso([] { forms::CurrentPrinter().SetBackgroundTransparent(true); });
    // The font name is read back because a refused name raises nothing past paso. If even the
    // reading fails, the flag stays false and "Courier" is not tried.
    bool sinCourierNew = false;
    paso([&] {
        sinCourierNew =
            !vb::UCase(vb::Trim(forms::CurrentPrinter().FontName())).startsWith(QStringLiteral("COURIER NEW"));
    });
    if (sinCourierNew) {
        paso([&] { forms::CurrentPrinter().SetFontSize(p_lngTama); });
        paso([] { forms::CurrentPrinter().SetFontName(QStringLiteral("Courier")); });
        paso([&] { forms::CurrentPrinter().SetFontBold(p_booNegrita); });
    }
}

} // namespace VUV_IMP
