#pragma once
// The attached documents' global managers: created anew by each start-up of a document
// (PRINCIPAL::booInicializar) and released by its shutdown (PRINCIPAL::Finalizar), so that one
// document window at a time uses them. Empty until the first start-up.
#include "DKDOC/IGestorPantallasDoc.h"
#include "DKDOC/IProcesadorImpresion.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKDOC::VARGLOBAL {

// The exercise of the library: every database and the message and screen managers replace the text
// variable EJERCICIO with it.
inline constexpr int32_t kEjercicio = 2012;

struct Globals {
    std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBDEscritura; // the documents' rows, read-write
    std::shared_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> objBDLectura;   // DED12.MDB, read-only
    std::shared_ptr<DKLIB_GMEN::clsGestorMensajes> objGestorMensajes;
    std::shared_ptr<IGestorPantallasDoc> objGestorPantallas;
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<DKLIB_GSQL::clsGestorConexSQL> objGestorConexSQL;
    std::shared_ptr<IProcesadorImpresion> objProcesadorImpresion;
    // The program folder, whose "_DA" holds DED12.MDB, ROD12.MDB and the picture folder "_WMF".
    QString strRutaAplicacion;
};

// The library's one globals object; strRutaAplicacion starts as the running program's folder.
Globals& Instance();

// The library's name, title of the boxes without a title of their own, and version.
const vb::Componente& Componente();

} // namespace DKDOC::VARGLOBAL
