/*
 * Gives the main window a backup manager of its own for each command. The installed CopiaSeguridad
 * keeps the backup library's windows and passes them to every GestorCopiaMdi it creates. The
 * caller then sets the properties, adds its queries and files, and finally saves or restores; each
 * step is forwarded to the one manager inside the adapter.
 */
#include "Servicios/InstalarCopiaSeguridad.h"

#include "DKLIB_GCS/Formularios/VentanasCopia.h"
#include "DKLIB_GCS/clsGestorCopiaSeguridad.h"

namespace DEKOR_2012_Servicios {

namespace {

// The main window's view of one manager: its properties set, then its calls forwarded.
class GestorCopiaMdi : public DEKOR_2012_Inicio::IGestorCopiaSeguridad {
public:
    explicit GestorCopiaMdi(const DKLIB_GCS::VentanasCopiaSeguridad& p_Ventanas) : m_gestor(p_Ventanas) {}

    void strIdioma(const QString& p_strValor) override { m_gestor.strIdioma = p_strValor; }
    void strClave(const QString& p_strValor) override { m_gestor.strClave = p_strValor; }
    void strModelo(const QString& p_strValor) override { m_gestor.strModelo = p_strValor; }
    void intEjercicio(int16_t p_intValor) override { m_gestor.intEjercicio = p_intValor; }
    void strCarpetaTrabajo(const QString& p_strValor) override { m_gestor.strCarpetaTrabajo = p_strValor; }
    void strCarpetaSeleccionArchivos(const QString& p_strValor) override
    {
        m_gestor.strCarpetaSeleccionArchivos = p_strValor;
    }
    void strBDLectura(const QString& p_strValor) override { m_gestor.strBDLectura = p_strValor; }
    void strFIni(const QString& p_strValor) override { m_gestor.strFIni = p_strValor; }
    // The caller gets a reference, not a copy, so what it adds reaches the manager without a
    // setter. The reference must not outlive this adapter.
    vb::Collection& colConsultas() override { return vb::Establecido(m_gestor.colConsultas); }
    void objConversorBD(std::shared_ptr<DKLIB_GCS::ClsConversionBD> p_objValor) override
    {
        // The parameter is already this method's own copy of the pointer, so moving it avoids a
        // second change of the reference count.
        m_gestor.objConversorBD = std::move(p_objValor);
    }
    bool booAgregarFichero(QString& p_strSubRuta, QString& p_strArchivo) override
    {
        return m_gestor.booAgregarFichero(p_strSubRuta, p_strArchivo);
    }
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado) override
    {
        return m_gestor.booSalvar(p_strFichero, p_booCancelado);
    }
    bool booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor) override
    {
        return m_gestor.booRestaurar(p_booCancelado, p_booUtilizarConversor);
    }

private:
    DKLIB_GCS::clsGestorCopiaSeguridad m_gestor;
};

} // namespace

std::unique_ptr<DEKOR_2012_Inicio::IGestorCopiaSeguridad> CopiaSeguridad::CrearGestorCopiaSeguridad()
{
    // A new manager each time means that paths, key and queries set for one command do not carry
    // over to the next.
    return std::make_unique<GestorCopiaMdi>(m_ventanas);
}

void InstalarCopiaSeguridad()
{
    // The windows are obtained once, at installation, and reused for every manager made later.
    DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(
        std::make_shared<CopiaSeguridad>(DKLIB_GCS_Formularios::VentanasCopia()));
}

} // namespace DEKOR_2012_Servicios
