/*
 * Connects the document library, which works through interfaces, to the concrete windows and to
 * the screen library's manager. Registrar hands over makers and hooks, and must have run before a
 * document is shown. A control lookup then passes through GestorPantallasDoc, which wraps the
 * control it finds so that the caller sees nothing but its text. The windows go the other way:
 * PantallasDoc takes the shared manager from VARGLOBAL, and the definition and interface lookups
 * build on it.
 */
#include "DKDOC/Formularios/GestorPantallasDoc.h"

#include "DKDOC/Formularios/HeaderDialogHooks.h"
#include "DKDOC/Formularios/F_LISTA.h"
#include "DKDOC/Formularios/F_PERSONAS.h"
#include "DKDOC/Formularios/ImprimirDocumento.h"
#include "DKDOC/Formularios/ProcesadorImpresionDoc.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "vb/RuntimeError.h"

namespace DKDOC_Formularios {

namespace {

// The text of a bound control, through its Text property.
class TextoControl : public DKDOC::IControlTexto {
public:
    explicit TextoControl(forms::Control& p_Control) : m_Control(p_Control) {}
    // Reads by property name, so the wrapper needs no knowledge of the control's concrete class.
    QString Text() const override { return forms::ToText(m_Control.Get(QStringLiteral("Text"))); }
    void SetText(const QString& p_strTexto) override { m_Control.Set(QStringLiteral("Text"), p_strTexto); }

private:
    // Not owned: the control, and so its form, must outlive the wrapper.
    forms::Control& m_Control;
};

// A main window as the document's show member opens it.
template <class Ventana>
class VentanaPrincipal : public DKDOC::IVentanaPrincipal {
public:
    void Inicializar(DKDOC::DocumentFrame& p_objDocumento, const vb::CollectionPtr& p_colContribuyente,
                     const vb::CollectionPtr& p_colRepresentante, const QString& p_strIdioma,
                     const QString& p_strModelo) override
    {
        m_Ventana.Inicializar(p_objDocumento, p_colContribuyente, p_colRepresentante, p_strIdioma, p_strModelo);
    }
    void MostrarModal() override { m_Ventana.Show(forms::vbModal); }

private:
    // Held by value, so each wrapper has a window of its own that is built and destroyed with it.
    Ventana m_Ventana;
};

} // namespace

GestorPantallasDoc::GestorPantallasDoc()
    : m_Gestor(std::make_unique<DKLIB_GPAN::clsGestorPantallas>(DKLIB_GPAN::ComponenteDKDOC_GPAN()))
{
}

// Defined here because the header only forward-declares clsGestorPantallas, and the unique_ptr
// needs the complete type to delete it.
GestorPantallasDoc::~GestorPantallasDoc() = default;

bool GestorPantallasDoc::booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento,
                                                  int32_t p_lngEjercicio)
{
    return m_Gestor->booCargarGestorPantallas(p_InterfazAlmacenamiento, p_lngEjercicio);
}

bool GestorPantallasDoc::booObtenerReferenciaControl(DKDOC::IVentana& p_Form, const QString& p_strInterfaz,
                                                     const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     std::unique_ptr<DKDOC::IControlTexto>& p_Control)
{
    // Cleared first, so that a false return leaves the caller with an empty pointer and not with a
    // wrapper from an earlier lookup.
    p_Control.reset();
    // IVentana and Form are separate bases of a window, so only a dynamic_cast can cross from one
    // to the other; it gives null for a window that is no Form.
    auto* form = dynamic_cast<forms::Form*>(&p_Form);
    if (!form)
        return false;
    forms::Control* control = nullptr;
    if (!m_Gestor->booObtenerReferenciaControl(*form, p_strInterfaz, p_strObjeto, p_strPropiedad, control) || !control)
        return false;
    p_Control = std::make_unique<TextoControl>(*control);
    return true;
}

Subventanas& Subventanas::Instance()
{
    static Subventanas s;
    return s;
}

DKLIB_GPAN::clsGestorPantallas& PantallasDoc()
{
    // The cast gives null both when no manager is set and when it is of another class; both cases
    // end in error 91. The returned reference is good only while VARGLOBAL keeps the manager,
    // since the local pointer ends with this call.
    auto gestor = std::dynamic_pointer_cast<GestorPantallasDoc>(DKDOC::VARGLOBAL::Instance().objGestorPantallas);
    if (!gestor)
        vb::Raise(vb::errObjectNotSet);
    return gestor->Gestor();
}

DKLIB_GPAN::clsDefinicionPantalla& DefinicionPantallaDoc(const QString& p_strNombre)
{
    // The collection keeps the entry alive; the reference returned must not be used after the
    // entry is removed or the definitions are replaced.
    auto definicion = vb::ToObjectAs<DKLIB_GPAN::clsDefinicionPantalla>(PantallasDoc().Definiciones.Item(p_strNombre));
    if (!definicion)
        vb::Raise(vb::errTypeMismatch);
    return *definicion;
}

DKLIB_GPAN::clsInterfazPantalla& InterfazPantallaDoc(const QString& p_strNombre)
{
    auto interfaz = vb::ToObjectAs<DKLIB_GPAN::clsInterfazPantalla>(PantallasDoc().Interfaces.Item(p_strNombre));
    if (!interfaz)
        vb::Raise(vb::errTypeMismatch);
    return *interfaz;
}

void Registrar()
{
    // Must make a GestorPantallasDoc: PantallasDoc casts the shared manager back to this class and
    // raises error 91 for another one.
    DKDOC::IGestorPantallasDoc::Instalar([] { return std::make_shared<GestorPantallasDoc>(); });
    // A maker is passed, not a window, so every call of it starts from a freshly built form.
    DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_REQUER"),
                                       [] { return std::make_unique<VentanaPrincipal<F_REQUER>>(); });
    DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_RECTIF"),
                                       [] { return std::make_unique<VentanaPrincipal<F_RECTIF>>(); });
    DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_RECURSO"),
                                       [] { return std::make_unique<VentanaPrincipal<F_RECURSO>>(); });
    // The header, appealed-act and suspension dialogs.
    RegisterHeaderDialogs();
    // The persons form of the main windows and the stored-documents list.
    Subventanas::Instance().Personas = &F_PERSONAS::booMostrar;
    DKDOC::IVentanaLista::Instalar([] { return std::make_unique<F_LISTA>(); });
    // Printing: the print engine as the library's processor, and the windows' print run.
    DKDOC::IProcesadorImpresion::Instalar([] { return std::make_shared<ProcesadorImpresionDoc>(); });
    Subventanas::Instance().Imprimir = ImprimirDocumento;
}

} // namespace DKDOC_Formularios
