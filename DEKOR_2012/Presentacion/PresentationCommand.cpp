/*
 * Adapts the presentation manager and ClsPresentacion to the interfaces used by the main window
 * and the declaration form. InstalarPresentacion registers the factory that makes both wrappers;
 * the settings go straight into the manager's fields, and the presentation object is unwrapped
 * before the manager gets it.
 */
#include "Presentacion/PresentationCommand.h"

#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "Presentacion/PresentationManagerFactory.h"

namespace DEKOR_2012_Presentacion {

bool AplicacionPresentacion::booValidarSeleccion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                                 vb::Collection& p_colErrores, bool p_booPantalla)
{
    // The call is given a local copy, so that the caller's constant text stays as it is whatever
    // is done with the argument.
    QString strTipo = p_strTipo;
    return objPresentacion->booValidarSeleccion(p_colDatos, strTipo, p_colErrores, p_booPantalla);
}

bool AplicacionPresentacion::booRealizarPresentacion(vb::Collection& p_colDatos, const QString& p_strTipo,
                                                     bool& p_booRefrescar)
{
    QString strTipo = p_strTipo;
    // The last argument is null: no manager is handed over with the call. The type is copied
    // first, as in the validation.
    return objPresentacion->booRealizarPresentacion(p_colDatos, strTipo, p_booRefrescar, nullptr);
}

// The manager comes from the factory function, so a maker installed by a test also serves this
// wrapper.
GestorPresentacion::GestorPresentacion() : m_objGestor(NewPresentationManager()) {}

// Defined where clsGesPresentacion is complete, as unique_ptr needs to delete it.
GestorPresentacion::~GestorPresentacion() = default;

void GestorPresentacion::strIdioma(const QString& p_strValor)
{
    m_objGestor->strIdioma = p_strValor;
}
void GestorPresentacion::strModelo(const QString& p_strValor)
{
    m_objGestor->strModelo = p_strValor;
}
void GestorPresentacion::strBD(const QString& p_strValor)
{
    m_objGestor->strBD = p_strValor;
}
void GestorPresentacion::strCaption(const QString& p_strValor)
{
    m_objGestor->strCaption = p_strValor;
}
void GestorPresentacion::booHabilitarInternet(bool p_booValor)
{
    m_objGestor->booHabilitarInternet = p_booValor;
}
void GestorPresentacion::booHabilitarFormaPago(bool p_booValor)
{
    m_objGestor->booHabilitarFormaPago = p_booValor;
}
void GestorPresentacion::strConsulta(const QString& p_strValor)
{
    m_objGestor->strConsulta = p_strValor;
}
void GestorPresentacion::strFicConfiguracion(const QString& p_strValor)
{
    m_objGestor->strFicConfiguracion = p_strValor;
}
void GestorPresentacion::booExclusivo(bool p_booValor)
{
    m_objGestor->booExclusivo = p_booValor;
}

void GestorPresentacion::objPresentacion(std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> p_objValor)
{
    // A null pointer and a foreign implementation both give null here, which clears the manager's
    // presentation object. The inner object is shared, so it can outlive its wrapper.
    const auto* aplicacion = dynamic_cast<const AplicacionPresentacion*>(p_objValor.get());
    m_objGestor->objPresentacion = aplicacion ? aplicacion->objPresentacion : nullptr;
}

bool GestorPresentacion::booCargarConfiguracion(const QString& p_strBDL)
{
    return m_objGestor->booCargarConfiguracion(p_strBDL);
}

bool GestorPresentacion::booMostrarPantallaSeleccion()
{
    return m_objGestor->booMostrarPantallaSeleccion();
}

void GestorPresentacion::Cerrar()
{
    m_objGestor->Cerrar();
}

std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> Presentacion::CrearClsPresentacion()
{
    return std::make_shared<AplicacionPresentacion>();
}

std::unique_ptr<DEKOR_2012_Inicio::IGesPresentacion> Presentacion::CrearGesPresentacion()
{
    return std::make_unique<GestorPresentacion>();
}

void InstalarPresentacion()
{
    // The factory keeps no state of its own: each wrapper it makes is new.
    DEKOR_2012_Inicio::IPresentacion::Instalar(std::make_shared<Presentacion>());
}

} // namespace DEKOR_2012_Presentacion
