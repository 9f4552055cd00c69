#pragma once
// Where the presentation class gets the presentation managers it makes for itself (the one that
// compares the selected rows, the one of a presentation from the declaration form). A new manager
// with no configuration loaded unless a test installs another maker.
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"

#include <functional>
#include <memory>

namespace DEKOR_2012_Presentacion {

using PresentationManagerMaker = std::function<std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion>()>;

// A new manager from the installed maker.
std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> NewPresentationManager();

// Installs a maker (an empty one restores the default) and gives back the one it replaces.
PresentationManagerMaker SetPresentationManagerMaker(PresentationManagerMaker p_Maker);

} // namespace DEKOR_2012_Presentacion
