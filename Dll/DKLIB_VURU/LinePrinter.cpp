/*
 * Holds the single line printer shared by the whole engine and refuses to hand out an empty one.
 */
#include "DKLIB_VURU/LinePrinter.h"

#include "vb/RuntimeError.h"

namespace DKLIB_VURU {

namespace {
constexpr int kErrorImpresora = 482;

std::shared_ptr<LinePrinter>& instalada()
{
    static std::shared_ptr<LinePrinter> impresora;
    return impresora;
}
} // namespace

std::shared_ptr<LinePrinter> SetLinePrinter(std::shared_ptr<LinePrinter> p_Impresora)
{
    // After the swap the parameter holds the former printer, which goes back to the caller.
    std::swap(instalada(), p_Impresora);
    return p_Impresora;
}

LinePrinter& CurrentLinePrinter()
{
    if (!instalada())
        vb::Raise(kErrorImpresora, QStringLiteral("Error de impresora"), QStringLiteral("DKLIB_VURU"));
    return *instalada();
}

} // namespace DKLIB_VURU
