/*
 * Hands out print processors from the installed maker and falls back on a built-in one, so that
 * start-up works without a print engine.
 */
#include "DKDOC/IProcesadorImpresion.h"

#include <utility>

namespace DKDOC {

namespace {

// The processor while no print engine is installed: ready at once, nothing to end.
class ProcesadorSinMotor final : public IProcesadorImpresion {
public:
    bool booInicializar(const dao::DatabasePtr&, const QString&, const QString&, const QString&, const QString&,
                        int32_t, int32_t, int32_t, const QString&, const QString&, const QString&, const QString&,
                        const QString&, const QString&) override
    {
        return true;
    }
    void Terminar() override {}
};

IProcesadorImpresion::Fabrica& FabricaProcesador()
{
    // A function-local static is built on first use, so a maker can be installed even while other
    // statics are still being initialised.
    static IProcesadorImpresion::Fabrica fabrica;
    return fabrica;
}

} // namespace

IProcesadorImpresion::Fabrica IProcesadorImpresion::Instalar(Fabrica p_Fabrica)
{
    return std::exchange(FabricaProcesador(), std::move(p_Fabrica));
}

std::shared_ptr<IProcesadorImpresion> IProcesadorImpresion::Crear()
{
    if (FabricaProcesador())
        return FabricaProcesador()();
    return std::make_shared<ProcesadorSinMotor>();
}

} // namespace DKDOC
