#pragma once
// The engine's line printer over the program's current printer: each line in the Courier face of
// the shared line printing, so that the columns of a listing line up. InstallCourierLinePrinter is
// what a program calls at start to let the engine print.
#include "DKLIB_VURU/LinePrinter.h"

namespace DKLIB_VURU_Formularios {

class CourierLinePrinter : public DKLIB_VURU::LinePrinter {
public:
    // A printer that fails (none installed, a refused page) raises its run-time error.
    void PrintLine(const QString& p_strLinea, int32_t p_lngTamano) override;
    void EndDocument() override;
};

void InstallCourierLinePrinter();

} // namespace DKLIB_VURU_Formularios
