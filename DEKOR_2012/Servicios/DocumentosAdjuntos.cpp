/*
 * Puts the documents of the DKDOC library behind the interface that the program's menus use. Crear
 * builds the library document for the kind asked for and hands it to a DocumentoAdjunto, which
 * owns it from then on. Person data and database paths pass straight through to that document,
 * while each show method first tests the document's real type. InstalarDocumentosAdjuntos
 * registers the library's windows and then the factory through which documents are obtained.
 */
#include "Servicios/DocumentosAdjuntos.h"

#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"

namespace DEKOR_2012_Servicios {

using DEKOR_2012_Inicio::TipoDocumentoAdjunto;

// The pointer must not be null, because the Asignar methods and the path setters dereference it
// without a test; Crear keeps to this by returning before it builds the wrapper.
DocumentoAdjunto::DocumentoAdjunto(std::unique_ptr<DKDOC::DocumentFrame> p_objDocumento)
    : m_objDocumento(std::move(p_objDocumento))
{
}

// The flag r is the header's p_booRepre, false by default in this class; it goes on unchanged,
// here and in the eleven methods that follow.
void DocumentoAdjunto::AsignarNIF(const QString& v, bool r)
{
    m_objDocumento->AsignarNIF(v, r);
}
void DocumentoAdjunto::AsignarNombre(const QString& v, bool r)
{
    m_objDocumento->AsignarNombre(v, r);
}
void DocumentoAdjunto::AsignarDomicilio(const QString& v, bool r)
{
    m_objDocumento->AsignarDomicilio(v, r);
}
void DocumentoAdjunto::AsignarNumero(const QString& v, bool r)
{
    m_objDocumento->AsignarNumero(v, r);
}
void DocumentoAdjunto::AsignarPiso(const QString& v, bool r)
{
    m_objDocumento->AsignarPiso(v, r);
}
void DocumentoAdjunto::AsignarEscalera(const QString& v, bool r)
{
    m_objDocumento->AsignarEscalera(v, r);
}
void DocumentoAdjunto::AsignarPuerta(const QString& v, bool r)
{
    m_objDocumento->AsignarPuerta(v, r);
}
void DocumentoAdjunto::AsignarCPO(const QString& v, bool r)
{
    m_objDocumento->AsignarCPO(v, r);
}
void DocumentoAdjunto::AsignarMunicipio(const QString& v, bool r)
{
    m_objDocumento->AsignarMunicipio(v, r);
}
void DocumentoAdjunto::AsignarProvincia(const QString& v, bool r)
{
    m_objDocumento->AsignarProvincia(v, r);
}
void DocumentoAdjunto::AsignarTelefono(const QString& v, bool r)
{
    m_objDocumento->AsignarTelefono(v, r);
}
void DocumentoAdjunto::AsignarEmail(const QString& v, bool r)
{
    m_objDocumento->AsignarEmail(v, r);
}

void DocumentoAdjunto::setStrBDZuvozazaZazaz(const QString& p_strRuta)
{
    m_objDocumento->strBDZuvozazaZazaz = p_strRuta;
}

void DocumentoAdjunto::setStrBDEscrituraQJ(const QString& p_strRuta)
{
    m_objDocumento->strBDEscrituraQJ = p_strRuta;
}

void DocumentoAdjunto::MostrarRectificacion(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
{
    // The cast gives null for a document of another kind, so the call then does nothing and
    // p_strIdioma keeps its value. A document made for Recurso, for example, ignores this call and
    // responds only to MostrarRecurso.
    if (auto* d = dynamic_cast<DKDOC::clsRectificacion*>(m_objDocumento.get()))
        d->MostrarRectificacion(p_strIdioma, p_strModelo, p_booPruebas);
}

void DocumentoAdjunto::MostrarRequerimiento(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
{
    if (auto* d = dynamic_cast<DKDOC::clsRequerimiento*>(m_objDocumento.get()))
        d->MostrarRequerimiento(p_strIdioma, p_strModelo, p_booPruebas);
}

void DocumentoAdjunto::MostrarRecurso(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
{
    if (auto* d = dynamic_cast<DKDOC::clsRecurso*>(m_objDocumento.get()))
        d->MostrarRecurso(p_strIdioma, p_strModelo, p_booPruebas);
}

std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto> DocumentosAdjuntos::Crear(TipoDocumentoAdjunto p_Tipo)
{
    std::unique_ptr<DKDOC::DocumentFrame> documento;
    switch (p_Tipo) {
    case TipoDocumentoAdjunto::Rectificacion:
        documento = std::make_unique<DKDOC::clsRectificacion>();
        break;
    case TipoDocumentoAdjunto::Requerimiento:
        documento = std::make_unique<DKDOC::clsRequerimiento>();
        break;
    case TipoDocumentoAdjunto::Recurso:
        documento = std::make_unique<DKDOC::clsRecurso>();
        break;
    }
    // A value outside the three cases leaves the pointer null. Wrapping it would only move the
    // failure to the first Asignar call, so the caller gets nullptr and has to test for it.
    if (!documento)
        return nullptr;
    return std::make_unique<DocumentoAdjunto>(std::move(documento));
}

void InstalarDocumentosAdjuntos()
{
    // The documents' windows, their print run and the print engine as the library's processor.
    DKDOC_Formularios::Registrar();
    // The factory has no state of its own, so one shared instance can serve every opening.
    DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(std::make_shared<DocumentosAdjuntos>());
}

} // namespace DEKOR_2012_Servicios
