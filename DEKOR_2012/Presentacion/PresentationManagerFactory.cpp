/*
 * Makes presentation managers through one replaceable maker, held for the whole process.
 */
#include "Presentacion/PresentationManagerFactory.h"

namespace DEKOR_2012_Presentacion {

namespace {

PresentationManagerMaker& Maker()
{
    // A function's static is built at first use, whatever the order in which other globals are
    // initialised.
    static PresentationManagerMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> NewPresentationManager()
{
    if (Maker())
        return Maker()();
    return std::make_unique<DKLIB_DEZI_Formularios::clsGesPresentacion>();
}

PresentationManagerMaker SetPresentationManagerMaker(PresentationManagerMaker p_Maker)
{
    // Moved out first, so the caller can put it back later.
    PresentationManagerMaker previous = std::move(Maker());
    Maker() = std::move(p_Maker);
    return previous;
}

} // namespace DEKOR_2012_Presentacion
