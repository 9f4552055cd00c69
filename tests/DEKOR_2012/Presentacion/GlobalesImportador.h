#pragma once
// The program's globals an importer needs, made by a helper program that plays a second copy of the
// program: the reference database, messages, objects, connections, code lists, the validator and the
// user database. Answers the step that failed, or nullptr. And the collections of values they hand over.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "vb/Collection.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace testing_support {

// A collection of values under their keys, as the importer's callers hand them over.
inline vb::CollectionPtr Valores(std::initializer_list<std::pair<const char*, QString>> valores)
{
    auto c = vb::Collection::New();
    for (const auto& [k, v] : valores)
        c->Add(v, QString::fromLatin1(k));
    return c;
}

inline const char* CrearGlobalesImportador(const QString& p_strReferencia, const QString& p_strUsuario)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    if (!g.objBDLectura->booConectar(p_strReferencia, false, true, 2013))
        return "reference database";
    g.objGestorMensajes = std::make_shared<DKLIB_GMEN::clsGestorMensajes>();
    if (!g.objGestorMensajes->booInicializar(p_strReferencia, QStringLiteral("CON"), QStringLiteral("CON"), 2013))
        return "messages";
    g.objGestorObjetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
    if (!g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")))
        return "objects";
    g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
    if (!g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura))
        return "connections";
    g.colListas = vb::Collection::New();
    if (!DEKOR_MAIN::booCargarListas())
        return "lists";
    g.objGestorValidar = std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
    g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    if (!g.objBDEscritura->booConectar(p_strUsuario, false, false, 2013))
        return "user database";
    return nullptr;
}

} // namespace testing_support
