#pragma once
// The screen manager of the attached documents as this library reaches it. It belongs to the screen
// library, which only a library with windows may link: DKDOC_Formularios installs its maker, and
// start-up creates and loads it through that maker (without one, start-up has no screen manager).
#include "DKDOC/IVentanas.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace DKDOC {

class IGestorPantallasDoc {
public:
    virtual ~IGestorPantallasDoc() = default;

    // Loads the screen tables of the interface's database; the year replaces the text variable EJERCICIO.
    virtual bool booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento,
                                          int32_t p_lngEjercicio) = 0;
    // The control of the window bound to the object's property in the screen interface named; True
    // when found (p_Control is empty otherwise).
    virtual bool booObtenerReferenciaControl(IVentana& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                             const QString& p_strPropiedad,
                                             std::unique_ptr<IControlTexto>& p_Control) = 0;

    using Fabrica = std::function<std::shared_ptr<IGestorPantallasDoc>()>;
    // Installs the maker (empty: none) and returns the one it replaces.
    static Fabrica Instalar(Fabrica p_Fabrica);
    // A new screen manager; nullptr while no maker is installed.
    static std::shared_ptr<IGestorPantallasDoc> Crear();
};

} // namespace DKDOC
