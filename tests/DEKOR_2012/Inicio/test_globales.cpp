// The release of the main program's global objects.
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A global that notes its name in the list when it is released.
template <class T>
void Watch(std::shared_ptr<T>& global, const QString& name, QStringList& released)
{
    global = std::shared_ptr<T>(nullptr, [name, &released](T*) { released << name; });
}

} // namespace

TEST(LiberarObjetosGlobales, ReleasesEveryGlobalButTheNetworkManagerInItsOrder)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    QStringList released;
    // Set in the order start-up creates them, so that the release order is the procedure's own.
    Watch(g.objConversionBD, QStringLiteral("objConversionBD"), released);
    Watch(g.objGestorPantallas, QStringLiteral("objGestorPantallas"), released);
    Watch(g.objGestorRed, QStringLiteral("objGestorRed"), released);
    Watch(g.objBDLectura, QStringLiteral("objBDLectura"), released);
    Watch(g.objBDEscritura, QStringLiteral("objBDEscritura"), released);
    Watch(g.objGestorMensajes, QStringLiteral("objGestorMensajes"), released);
    Watch(g.objGestorObjetos, QStringLiteral("objGestorObjetos"), released);
    Watch(g.objGestorErrores, QStringLiteral("objGestorErrores"), released);
    Watch(g.objGestorValidar, QStringLiteral("objGestorValidar"), released);
    Watch(g.objGestorConexSQL, QStringLiteral("objGestorConexSQL"), released);
    Watch(g.colListas, QStringLiteral("colListas"), released);
    Watch(g.objProcesadorFicheros, QStringLiteral("objProcesadorFicheros"), released);

    DEKOR_MAIN::LiberarObjetosGlobales();

    EXPECT_EQ(released, (QStringList{"objGestorPantallas", "objGestorObjetos", "objGestorConexSQL", "objBDLectura",
                                     "objBDEscritura", "colListas", "objGestorValidar", "objGestorMensajes",
                                     "objProcesadorFicheros", "objGestorErrores", "objConversionBD"}));
    EXPECT_TRUE(g.objGestorRed.use_count() > 0) << "the network manager lives until the program ends";

    // A second release, as when a failed start is followed by the window's unload, is harmless.
    released.clear();
    DEKOR_MAIN::LiberarObjetosGlobales();
    EXPECT_TRUE(released.isEmpty());

    g.objGestorRed.reset();
    EXPECT_EQ(released, QStringList{"objGestorRed"});
}
