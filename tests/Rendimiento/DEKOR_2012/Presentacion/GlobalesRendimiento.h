#pragma once
// The global objects the presentation's benchmarks need, as start-up creates them: the reference
// database, messages, objects, errors, connections, code lists and the validator, on the given
// reference database. Each benchmark adds what its run needs besides and connects its user database.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"

#include <memory>

inline bool booCrearGlobalesReferencia(const QString& p_strReferencia)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    if (!g.objBDLectura->booConectar(p_strReferencia, false, true, 2013))
        return false;
    g.objGestorMensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
    if (!g.objGestorMensajes->booInicializar(p_strReferencia, QStringLiteral("CON"), QStringLiteral("CON"), 2013))
        return false;
    g.objGestorObjetos = std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
    if (!g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")))
        return false;
    g.objGestorErrores = DKLIB_GERR::clsGestorErrores::New();
    g.objGestorErrores->strTablaErrores = QStringLiteral("LISTA_ERRORES");
    g.objGestorErrores->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
    g.objGestorErrores->strTablaObjetos = QStringLiteral("OBJETOS");
    g.objGestorErrores->strBDL = p_strReferencia;
    if (!g.objGestorErrores->booInicializar(2013))
        return false;
    g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
    if (!g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura))
        return false;
    g.colListas = vb::Collection::New();
    if (!DEKOR_MAIN::booCargarListas())
        return false;
    g.objGestorValidar = std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
    return true;
}
