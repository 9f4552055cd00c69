#pragma once
// Where the engine prints its listings: a printer of lines that the program installs (the engine
// itself has no windows and no printers). Failures raise run-time errors, which the engine's
// printing members report in their boxes.
#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_VURU {

class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    // Prints one line in "Courier New" of that size on the current document (started when none is
    // open) and moves to the next line.
    virtual void PrintLine(const QString& p_strLinea, int32_t p_lngTamano) = 0;
    // Ends the document and sends it to the printer.
    virtual void EndDocument() = 0;
};

// Installs the program's line printer (nullptr: none) and returns the one installed before.
std::shared_ptr<LinePrinter> SetLinePrinter(std::shared_ptr<LinePrinter> p_Impresora);
// The installed line printer; error 482 when none is installed.
LinePrinter& CurrentLinePrinter();

} // namespace DKLIB_VURU
