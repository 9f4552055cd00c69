#pragma once
// The entry side of the parameter manager with windows: the entry form frmCargarParametros and the
// printers of the forms layer. The print module installs it at start.
#include "DKPRN_GMI/ParameterEntry.h"

#include <QString>
#include <memory>

namespace DKPRN_GMI_Formularios {

class FormParameterEntry : public DKPRN_GMI::ParameterEntry {
public:
    // p_strCarpeta: where the entry form keeps "~FicPar.ini"; empty: the program's folder.
    explicit FormParameterEntry(QString p_strCarpeta = QString());
    bool AskParameters(bool valDef, const vb::CollectionPtr& definitions, bool& accepted, QString& file) override;
    QString DefaultPrinterName() const override;

private:
    QString m_strCarpeta;
};

// Installs a FormParameterEntry for the parameter manager; answers the entry side installed before.
std::unique_ptr<DKPRN_GMI::ParameterEntry> RegisterParameterEntry(const QString& p_strCarpeta = QString());

} // namespace DKPRN_GMI_Formularios
