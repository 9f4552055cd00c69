#pragma once
// The attached documents' screen manager: the screen library's manager, built for this library and
// reached by DKDOC through its interface; the document windows take their screen definitions from it.
#include "DKDOC/IGestorPantallasDoc.h"

#include <memory>

namespace DKLIB_GPAN {
class clsGestorPantallas;
class clsDefinicionPantalla;
class clsInterfazPantalla;
} // namespace DKLIB_GPAN

namespace DKDOC_Formularios {

class GestorPantallasDoc : public DKDOC::IGestorPantallasDoc {
public:
    GestorPantallasDoc();
    ~GestorPantallasDoc() override;

    bool booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento,
                                  int32_t p_lngEjercicio) override;
    // The window must be one of this library's forms; any other finds nothing.
    bool booObtenerReferenciaControl(DKDOC::IVentana& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad,
                                     std::unique_ptr<DKDOC::IControlTexto>& p_Control) override;

    DKLIB_GPAN::clsGestorPantallas& Gestor() const { return *m_Gestor; }

private:
    std::unique_ptr<DKLIB_GPAN::clsGestorPantallas> m_Gestor;
};

// The screen manager start-up made for the library (error 91 before that), and the definition and
// the interface of the screen of that name in it (error 13 when the entry is of another kind).
DKLIB_GPAN::clsGestorPantallas& PantallasDoc();
DKLIB_GPAN::clsDefinicionPantalla& DefinicionPantallaDoc(const QString& p_strNombre);
DKLIB_GPAN::clsInterfazPantalla& InterfazPantallaDoc(const QString& p_strNombre);

// Installs what DKDOC reaches through its interfaces: the screen manager's maker and the makers of
// F_REQUER, F_RECTIF and F_RECURSO, the persons form's hook and the stored-documents list; and the
// print processor's maker and the windows' print run. The program and the tests call it once before
// showing a document.
void Registrar();

} // namespace DKDOC_Formularios
