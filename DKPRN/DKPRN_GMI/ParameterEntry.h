#pragma once
// What the parameter manager needs of the windows, which a library without windows cannot reach:
// the entry form of the parameters and the default printer. DKPRN_GMI_Formularios installs one when
// the print module starts; without it a load without a parameter file fails and "$(PRINTER)" is "".
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace DKPRN_GMI {

class ParameterEntry {
public:
    virtual ~ParameterEntry() = default;
    // Builds the entry form's rows for the definitions and shows it modally. False when the rows
    // could not be built (the form has said why and was not shown); otherwise `accepted` is whether
    // the user accepted and `file` the file the form reads and writes.
    virtual bool AskParameters(bool valDef, const vb::CollectionPtr& definitions, bool& accepted, QString& file) = 0;
    // The device name of the system's default printer; "" when no printer is installed.
    virtual QString DefaultPrinterName() const = 0;
};

// Installs the entry side and returns the one installed before (nullptr: none).
std::unique_ptr<ParameterEntry> SetParameterEntry(std::unique_ptr<ParameterEntry> entry);
// The entry side installed, nullptr when none.
ParameterEntry* CurrentParameterEntry();

} // namespace DKPRN_GMI
