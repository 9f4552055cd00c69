#pragma once
// The global objects the presentation's and the import's benchmarks need, as start-up creates them: the
// reference database, messages, objects, errors, connections, code lists and the validator, on the
// given reference database. Each benchmark adds what its run needs besides and connects its user
// database, a fresh copy of the template user database.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"

#include <QDir>
#include <QFile>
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

// The globals on the reference database, with the user database given connected for writing.
inline bool booCrearGlobalesUsuario(const QString& p_strReferencia, const QString& p_strUsuario)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    g = VarGlobal::Globals{};
    if (!booCrearGlobalesReferencia(p_strReferencia))
        return false;
    g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    return g.objBDEscritura->booConectar(p_strUsuario, false, false, 2013);
}

// The globals' databases closed and the globals emptied.
inline void LiberarGlobales()
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    if (g.objBDEscritura)
        g.objBDEscritura->CerrarBD();
    if (g.objBDLectura)
        g.objBDLectura->CerrarBD();
    g = VarGlobal::Globals{};
}

// A fresh copy of the template user database under the name given in the folder given, for its owner
// only; empty when it cannot be made.
inline QString CopiaPlantilla(const QString& p_strPlantilla, const QString& p_strCarpeta, const QString& p_strNombre)
{
    const QString ruta = QDir(p_strCarpeta).filePath(p_strNombre);
    QFile::remove(ruta);
    if (!QFile::copy(p_strPlantilla, ruta))
        return {};
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}
