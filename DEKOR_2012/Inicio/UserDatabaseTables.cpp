/*
 * Feeds the shared table list to the database converter.
 */
#include "Inicio/UserDatabaseTables.h"

#include "DKLIB_GCS/ClsConversionBD.h"

namespace DEKOR_2012_Inicio {

bool RegisterUserDatabaseTables(DKLIB_GCS::ClsConversionBD& conversor)
{
    bool correcto = true;
    // The call stands before &&, so a refusal doesn't skip the tables after it.
    for (const UserDatabaseTable& tabla : kUserDatabaseTables)
        correcto = conversor.booAgregarTabla(QString::fromLatin1(tabla.name), tabla.carriesData) && correcto;
    return correcto;
}

} // namespace DEKOR_2012_Inicio
