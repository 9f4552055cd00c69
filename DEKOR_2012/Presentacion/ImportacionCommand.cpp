/*
 * Adapts the import manager and the program's importer to the interfaces the main window works
 * with, mostly by passing values and calls straight through. InstalarImportacion registers a
 * factory, whose two methods make the importer wrapper and the manager wrapper; the importer must
 * then be handed to the manager through objAppImportacion.
 */
#include "Presentacion/ImportacionCommand.h"

#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "Presentacion/clsImportador.h"

namespace DEKOR_2012_Presentacion {

// The importer is made together with its wrapper and shared, so the manager can keep it alive
// after the wrapper is gone.
AplicacionImportacion::AplicacionImportacion() : objImportador(std::make_shared<clsImportador>()) {}

void AplicacionImportacion::strIdioma(const QString& p_strIdioma)
{
    objImportador->strIdioma = p_strIdioma;
}

GestorImportacion::GestorImportacion() : m_objGestor(std::make_unique<DKLIB_GIMP_Formularios::clsGesImportacion>())
{
}

// Defined here, where clsGesImportacion is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
GestorImportacion::~GestorImportacion() = default;

void GestorImportacion::objAppImportacion(std::shared_ptr<DEKOR_2012_Inicio::IClsImportador> p_objValor)
{
    // The cast gives null for a null pointer and for another implementation of the interface; in
    // both cases the manager's application object is cleared, replacing one set before.
    const auto aplicacion = std::dynamic_pointer_cast<AplicacionImportacion>(p_objValor);
    m_objGestor->objAppImportacion = aplicacion ? aplicacion->objImportador : nullptr;
}

void GestorImportacion::StrFicheroINI(const QString& p_strValor)
{
    m_objGestor->StrFicheroINI = p_strValor;
}

void GestorImportacion::strIdioma(const QString& p_strValor)
{
    m_objGestor->strIdioma = p_strValor;
}

void GestorImportacion::strModelo(const QString& p_strValor)
{
    m_objGestor->strModelo = p_strValor;
}

bool GestorImportacion::booInicializar(const QString& p_strBDL)
{
    return m_objGestor->booInicializar(p_strBDL);
}

bool GestorImportacion::booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre)
{
    return m_objGestor->booAgregarListaSQL(p_strSQL, p_strBD, p_strNombre);
}

bool GestorImportacion::booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL,
                                          const QString& p_strTablaFormato, const QString& p_strDescripcion,
                                          bool p_booEditable, QString& p_strAvisoFormato)
{
    return m_objGestor->booAgregarFormato(p_strNombre, p_strBDL, p_strTablaFormato, p_strDescripcion, p_booEditable,
                                          p_strAvisoFormato);
}

void GestorImportacion::AlImportarDatos(std::function<void()> p_Aviso)
{
    // One callback is held at a time: a later call replaces the earlier one.
    m_objGestor->AlImportarDatos = std::move(p_Aviso);
}

void GestorImportacion::MostrarVentana()
{
    m_objGestor->MostrarVentana();
}

std::shared_ptr<DEKOR_2012_Inicio::IClsImportador> Importacion::CrearClsImportador()
{
    return std::make_shared<AplicacionImportacion>();
}

std::unique_ptr<DEKOR_2012_Inicio::IGesImportacion> Importacion::CrearGesImportacion()
{
    return std::make_unique<GestorImportacion>();
}

// Each call installs a newly made factory.
void InstalarImportacion()
{
    DEKOR_2012_Inicio::IImportacion::Instalar(std::make_shared<Importacion>());
}

} // namespace DEKOR_2012_Presentacion
