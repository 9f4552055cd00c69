#pragma once
// The main program's global objects and values: one instance for the whole run, read directly by
// every procedure and class of the program. Start-up creates them in its order and releases them
// in the release order; until then each is empty.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GPAN/IGestorPantallas.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

// Managers whose libraries come later; they are only held here.
namespace DKLIB_GCS {
class ClsConversionBD;
}
namespace DKLIB_VURU {
class clsProcesadorFicheros;
}
namespace DEKOR_2012_Datos {
class clsGestorValidar349;
}
namespace DEKOR_2012_Inicio {
class clsGestorRed;
}

namespace VarGlobal {

// The build's revision number (CMake DEKOR_REVISION): 0 for a release, 1 or more for a test build.
extern const int16_t kAppRevision;

struct Globals {
    std::shared_ptr<DKLIB_GCS::ClsConversionBD> objConversionBD;
    std::shared_ptr<DKLIB_GPAN::IGestorPantallas> objGestorPantallas;
    std::shared_ptr<DEKOR_2012_Inicio::clsGestorRed> objGestorRed;
    std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBDLectura;   // REZIRE12.DOZ, read-only
    std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBDEscritura; // ZEZUVI12.MDB of the work folder
    std::shared_ptr<DKLIB_GMEN::clsGestorMensajes> objGestorMensajes;
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<DKLIB_GERR::clsGestorErrores> objGestorErrores;
    std::shared_ptr<DEKOR_2012_Datos::clsGestorValidar349> objGestorValidar;
    std::shared_ptr<DKLIB_GSQL::clsGestorConexSQL> objGestorConexSQL;
    vb::CollectionPtr colListas; // the code lists, each a collection keyed by its name
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesadorFicheros;
    QString strCarpetaTrabajo;             // the work folder
    QString strRutaAplicacion;             // the program folder
    int16_t intAppRevision = kAppRevision; // the program's revision number
};

// The program's one globals object.
Globals& Instance();

} // namespace VarGlobal
