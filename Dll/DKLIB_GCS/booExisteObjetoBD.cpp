/*
 * Looks for a table or a stored query in a database file that it opens and closes itself,
 * reporting a file that does not open.
 */
#include "DKLIB_GCS/booExisteObjetoBD.h"

#include "dao/DBEngine.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DKLIB_GCS {

bool booExisteObjetoBD(const QString& strBD, int16_t intTipo, const QString& strNombre)
{
    dao::DatabasePtr bd;
    try {
        dao::DBEngine motor;
        bd = motor.OpenDatabase(strBD, true, true);
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Comprobar Base de Datos"));
        return false;
    }
    bool encontrado = false;
    try {
        // The name is searched only among objects of the requested kind. A kind other than 1 or 2
        // searches nothing and gives False.
        if (intTipo == kObjetoTabla)
            encontrado = bd->FindTableDef(strNombre).has_value();
        else if (intTipo == kObjetoConsulta)
            encontrado = bd->FindQueryDef(strNombre) != nullptr;
    } catch (const vb::RuntimeError&) {
        // An error once the database is open counts as found.
        encontrado = true;
    }
    bd->Close();
    return encontrado;
}

} // namespace DKLIB_GCS
