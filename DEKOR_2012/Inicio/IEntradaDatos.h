#pragma once
// What the main window opens of the data-entry subsystem, which stands above it: a new, empty
// declarant record for the declarant menu, and the presenter's editor. The program installs it at
// start; while none is, the declarant menu's and the presenter's items are disabled.
#include "Inicio/InstalledService.h"
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Inicio {

class IEntradaDatos : public InstalledService<IEntradaDatos> {
public:
    virtual ~IEntradaDatos() = default;

    // A new collection holding a new, empty declarant record.
    virtual vb::CollectionPtr NuevoDeclarante() = 0;
    // Loads the stored presenter and its legal representative, creates the presenter's editor, gives
    // it the language and, only when p_strNif is not empty, that NIF and the loaded records; shows it
    // modal, lets the window loop run once and releases it.
    virtual void MostrarPresentador(const QString& p_strIdioma, const QString& p_strNif) = 0;
};

} // namespace DEKOR_2012_Inicio
