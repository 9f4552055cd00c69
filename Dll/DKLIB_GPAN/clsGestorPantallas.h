#pragma once
// The screen manager: reads the screen tables of the reference database once (bindings of object
// properties to controls, captions, field formats) and offers operations on the control bound to
// one object property of a screen.
#include "DKLIB_GPAN/Componente.h"
#include "DKLIB_GPAN/IGestorPantallas.h"
#include "vb/Collection.h"

#include <memory>

namespace Comun {
class clsGestorVariables;
}
namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace DKLIB_GBD {
class IInterfazAlmacenamiento;
}
namespace forms {
class Object;
}

namespace DKLIB_GPAN {

class clsFormato;
class clsInterfazPantalla;
class clsDefinicionPantalla;

class clsGestorPantallas : public IGestorPantallas {
public:
    explicit clsGestorPantallas(const vb::Componente& p_Componente = ComponenteGPAN());
    ~clsGestorPantallas() override;

    vb::Collection Interfaces; // clsInterfazPantalla by screen name
    vb::Collection Interfaces_Campos;
    vb::Collection Interfaces_CamposOrdenacion;
    vb::Collection Interfaces_Tablas;
    vb::Collection Definiciones; // clsDefinicionPantalla by screen name
    vb::Collection Definiciones_Campos;
    vb::Collection Definiciones_CamposOrdenacion;
    vb::Collection Definiciones_Tablas;
    vb::Collection Formatos; // clsFormato by format name
    vb::Collection Formatos_Campos;
    vb::Collection Formatos_CamposOrdenacion;
    vb::Collection Formatos_Tablas;
    vb::Collection colOpciones; // the queries' conditions: none
    std::unique_ptr<Comun::clsGestorVariables> objGestorVariables;

    // Loads the formats, then the bindings (checked against the formats), then the captions with
    // EJERCICIO replaced when the exercise is above 0. True when all three loaded.
    bool booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento, int32_t p_lngEjercicio);

    // A new start-up splash window in p_Form; a failure leaves p_Form as it was, silently.
    void ObtenerPantallaInicio(std::unique_ptr<forms::Form>& p_Form) const;

    // The modal pick list of the entries (the wide one with the description panel when asked); an
    // empty title shows "Ostelmark", a width or height of 0 keeps the designed one. True with the
    // accepted code and description; False with both empty when the user cancelled or a failure
    // (box "Desplegar Lista Descripciones") stopped it.
    bool booDesplegarListaDescripciones(vb::Collection& p_Lista, const QString& p_strIdioma, QString& p_strCodigo,
                                        QString& p_strDescripcion, const QString& p_strTitulo, int32_t p_lngAncho,
                                        int32_t p_lngAlto, bool p_booOrdenable, const QString& p_strCaptionOption1,
                                        const QString& p_strCaptionOption2, bool p_booMostrarListaExtendida) override;

    // Operations on the control bound to an object property of a screen. A binding or control that
    // is not there changes nothing after the look-up's box; a failure while acting on the control
    // is passed over silently.
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                 const QString& p_strInterfaz) override;
    void Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                   const QString& p_strInterfaz);
    // Disabled, coloured pale yellow (pale green when special) if it has lngBackColor, out of the tab order.
    void DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                      const QString& p_strInterfaz, bool p_booEspecial = false);
    void Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                const QString& p_strInterfaz);
    void EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_strValor,
                     forms::Form& p_Form, const QString& p_strInterfaz);

    // The bound control. A screen that is not loaded, or a binding it lacks, shows a box (titled
    // "Obtener Referencia de Control" or "Obtener Control") and gives False with p_Control null.
    bool booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, forms::Object*& p_Control);
    bool booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, forms::Control*& p_Control) override;

    // Prepares a screen: every control of the form that has strIdioma gets the language, then the
    // screen's bindings prepare their controls (a screen that is not loaded prepares nothing).
    // A failing step shows a box titled "Inicializar Interfaz" and the next is still tried.
    void InicializarInterfaz(forms::Form& p_Form, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                             const QString& p_strInterfaz, const QString& p_strIdioma);

    // Every control of the form that has strIdioma gets the language (InicializarInterfaz's first step;
    // again as the language of an open screen changes).
    void AsignarIdiomaControles(forms::Form& p_Form, const QString& p_strIdioma);

    // The binding key: object and property upper-cased and trimmed, joined by "_".
    static QString strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad);
    // True for a name of blanks (no format) or the name of a loaded format; shows nothing.
    bool booExisteFormato(const QString& p_strFormato) const;
    // Copies a loaded format into p_Fto (all but lngNumeroMaximoDigitos); an unknown name shows a
    // box with an empty title bar and copies nothing.
    void CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const;
    // The same without a box: false (and nothing copied) for an unknown name.
    bool booCopiarFormatoSinCaja(const QString& p_strFto, clsFormato& p_Fto) const;

    const vb::Componente& Componente() const { return m_componente; }

private:
    bool booCargarFormatos(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen);
    bool booCargarInterfaces(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen);
    bool booCargarDefiniciones(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen);
    bool booAgregarElemento(vb::Collection& p_Coleccion, const vb::ObjectPtr& p_Elemento, const QString& p_strKey);
    forms::Object* ControlDe(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                             const QString& p_strInterfaz);
    void Informar(int p_intIcono, const QString& p_strTexto, const QString& p_strTitulo) const;

    vb::Componente m_componente;
};

} // namespace DKLIB_GPAN
