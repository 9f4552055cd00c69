/*
 * Bridges the parameter manager to the entry window: a request builds the form, shows it modally
 * and copies its answer out before the form is released, while installing hands back the entry
 * side it replaces.
 */
#include "DKPRN_GMI/Formularios/FormParameterEntry.h"

#include "DKPRN_GMI/Formularios/frmCargarParametros.h"
#include "forms/Printer.h"
#include "win/Folders.h"

namespace DKPRN_GMI_Formularios {

FormParameterEntry::FormParameterEntry(QString p_strCarpeta) : m_strCarpeta(std::move(p_strCarpeta)) {}

bool FormParameterEntry::AskParameters(bool valDef, const vb::CollectionPtr& definitions, bool& accepted, QString& file)
{
    frmCargarParametros f(m_strCarpeta.isEmpty() ? win::ProgramFolder() : m_strCarpeta);
    f.booValdef = valDef;
    f.colPlantillaForm = definitions;
    if (!f.booCrearControles())
        return false;
    f.Show(forms::vbModal);
    // Read while the form still exists: its buttons only hide it, so the members keep the answer
    // until Unload.
    accepted = f.booAceptar;
    file = f.strFicheroINI;
    f.colPlantillaForm.reset();
    f.Unload();
    return true;
}

QString FormParameterEntry::DefaultPrinterName() const
{
    return forms::InstalledPrinters().isEmpty() ? QString() : forms::DefaultPrinterName();
}

std::unique_ptr<DKPRN_GMI::ParameterEntry> RegisterParameterEntry(const QString& p_strCarpeta)
{
    return DKPRN_GMI::SetParameterEntry(std::make_unique<FormParameterEntry>(p_strCarpeta));
}

} // namespace DKPRN_GMI_Formularios
