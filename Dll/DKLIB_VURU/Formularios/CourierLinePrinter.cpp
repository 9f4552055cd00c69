/*
 * Prints the engine's listing lines on the program's current printer, setting the line font anew
 * before each one, and installs itself as the engine's line printer.
 */
#include "DKLIB_VURU/Formularios/CourierLinePrinter.h"

#include "Comun/Formularios/VUV_IMP.h"
#include "forms/Printer.h"

namespace DKLIB_VURU_Formularios {

void CourierLinePrinter::PrintLine(const QString& p_strLinea, int32_t p_lngTamano)
{
    VUV_IMP::SetLineFont(false, p_lngTamano);
    forms::CurrentPrinter().Print(p_strLinea);
}

void CourierLinePrinter::EndDocument()
{
    forms::CurrentPrinter().EndDoc();
}

void InstallCourierLinePrinter()
{
    DKLIB_VURU::SetLinePrinter(std::make_shared<CourierLinePrinter>());
}

} // namespace DKLIB_VURU_Formularios
