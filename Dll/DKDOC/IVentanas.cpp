#include "DKDOC/IVentanas.h"

#include <QHash>

#include <utility>

namespace DKDOC {

namespace {

IVentanaLista::Fabrica& FabricaLista()
{
    static IVentanaLista::Fabrica fabrica;
    return fabrica;
}

QHash<QString, IVentanaPrincipal::Fabrica>& FabricasPrincipales()
{
    static QHash<QString, IVentanaPrincipal::Fabrica> fabricas;
    return fabricas;
}

} // namespace

IVentanaPrincipal::Fabrica IVentanaPrincipal::Instalar(const QString& p_strNombre, Fabrica p_Fabrica)
{
    Fabrica anterior = FabricasPrincipales().take(p_strNombre);
    if (p_Fabrica)
        FabricasPrincipales().insert(p_strNombre, std::move(p_Fabrica));
    return anterior;
}

std::unique_ptr<IVentanaPrincipal> IVentanaPrincipal::Crear(const QString& p_strNombre)
{
    const auto f = FabricasPrincipales().constFind(p_strNombre);
    return f != FabricasPrincipales().cend() && *f ? (*f)() : nullptr;
}

IVentanaLista::Fabrica IVentanaLista::Instalar(Fabrica p_Fabrica)
{
    return std::exchange(FabricaLista(), std::move(p_Fabrica));
}

std::unique_ptr<IVentanaLista> IVentanaLista::Crear()
{
    return FabricaLista() ? FabricaLista()() : nullptr;
}

} // namespace DKDOC
