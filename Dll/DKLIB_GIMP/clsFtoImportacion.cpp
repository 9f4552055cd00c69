/*
 * Ties a record-format processor to the life of one import format, and drops this reference before
 * pending events are run.
 */
#include "DKLIB_GIMP/clsFtoImportacion.h"

#include "DKLIB_GIMP/Library.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"

namespace DKLIB_GIMP {

clsFtoImportacion::clsFtoImportacion() : objGesFicheros(std::make_shared<DKLIB_VURU::clsProcesadorFicheros>()) {}

clsFtoImportacion::~clsFtoImportacion()
{
    objGesFicheros.reset();
    LetEventsRun();
}

} // namespace DKLIB_GIMP
