/*
 * Frees a record's values first, then lets pending events run.
 */
#include "DKLIB_GIMP/clsDatoImp.h"

#include "DKLIB_GIMP/Library.h"

namespace DKLIB_GIMP {

clsDatoImp::~clsDatoImp()
{
    colMac.reset();
    LetEventsRun();
}

} // namespace DKLIB_GIMP
