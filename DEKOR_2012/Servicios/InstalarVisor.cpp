/*
 * Adapts the DKLIB_VISOR viewer to the interface of the main window. The installed Visor creates a
 * separate VisorMdi for each request, and that adapter writes the settings into its own clsVisor
 * before it is initialised and shown.
 */
#include "Servicios/InstalarVisor.h"

#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "Inicio/IVisor.h"

#include <memory>

namespace DEKOR_2012_Servicios {

namespace {

// The main window's view of one viewer: its settings set, then initialised and shown.
class VisorMdi : public DEKOR_2012_Inicio::IClsVisor {
public:
    void strFicheroConfiguracion(const QString& p_strValor) override { m_visor.strFicheroConfiguracion = p_strValor; }
    void strIdioma(const QString& p_strValor) override { m_visor.strIdioma = p_strValor; }
    void strFormatoDesconocido(const QString& p_strValor) override { m_visor.strFormatoDesconocido = p_strValor; }
    void strBDL(const QString& p_strValor) override { m_visor.strBDL = p_strValor; }
    void strTablaFormatoEntrada(const QString& p_strValor) override { m_visor.strTablaFormatoEntrada = p_strValor; }
    void strMascaraFicDisquete(const QString& p_strValor) override { m_visor.strMascaraFicDisquete = p_strValor; }
    void strMascaraFicInternet(const QString& p_strValor) override { m_visor.strMascaraFicInternet = p_strValor; }
    // The result comes back untouched, so it is up to the caller to decide whether Mostrar
    // follows.
    bool booInicializar() override { return m_visor.booInicializar(); }
    void Mostrar() override { m_visor.Mostrar(); }

private:
    // Held by value, the viewer is destroyed together with the adapter, so the caller has to keep
    // the adapter for as long as it uses the viewer.
    DKLIB_VISOR_Formularios::clsVisor m_visor;
};

class Visor : public DEKOR_2012_Inicio::IVisor {
public:
    std::unique_ptr<DEKOR_2012_Inicio::IClsVisor> CrearVisor() override { return std::make_unique<VisorMdi>(); }
};

} // namespace

void InstalarVisor()
{
    DEKOR_2012_Inicio::IVisor::Instalar(std::make_shared<Visor>());
}

} // namespace DEKOR_2012_Servicios
