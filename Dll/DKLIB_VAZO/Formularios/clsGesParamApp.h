#pragma once
// Opens the application parameters dialog over the program's INI file, with its texts in the
// user's language.
#include "DKLIB_VAZO/clsGesMsgDll.h"

#include <QString>

#include <cstdint>

namespace DKLIB_VAZO_Formularios {

class clsGesParamApp {
public:
    // Shows F_APP_PARAM modally over the INI file p_strINI; p_strBdW and p_strBdN name the user
    // database and the network file a network folder must hold, p_strEXE the program for the version
    // lines. p_booHabiliarKTR enables the automatic-backup option; it is not written back.
    void Gestionar(const QString& p_strIdioma, const QString& p_strINI, const QString& p_strBdW,
                   const QString& p_strBdN, const QString& p_strEXE, int32_t p_lngAppMajor, int32_t p_lngAppMinor,
                   int32_t p_lngAppRevision, bool& p_booHabiliarKTR);

    // Loads the dialog's 31 texts (group "PARSAPP") into the table in its language.
    static void CargarMensajes(DKLIB_VAZO::clsGesMsgDll& p_objMensajes);
};

} // namespace DKLIB_VAZO_Formularios
