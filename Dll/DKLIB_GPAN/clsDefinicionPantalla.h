#pragma once
// The captions of one screen's controls in Spanish and Basque, as DEFINICIONES_PAN holds them, put on
// the form in the user's language. A caption row is six texts by position: screen, control, index,
// Spanish caption, Basque caption, control type; its captions have their text variables replaced.
#include "DKLIB_GPAN/Componente.h"
#include "vb/Collection.h"

#include <QString>

namespace Comun {
class clsGestorVariables;
}
namespace forms {
class Form;
}

namespace DKLIB_GPAN {

// A window that shows texts of its own in the program's language besides its screen definition's
// captions (a list's headings, its filters' entries) takes a new language through this, called as the
// language changes while the window is open.
class IIdiomaVentana {
public:
    virtual ~IIdiomaVentana() = default;
    virtual void CambiarIdioma(const QString& p_strIdioma) = 0;
};

class clsDefinicionPantalla : public vb::Object {
public:
    explicit clsDefinicionPantalla(const vb::Componente& p_Componente = ComponenteGPAN());

    QString strPantalla;
    vb::Collection Controles; // caption rows, without keys, in CONTROL, INDICE order

    // Appends to p_colDefinicionModificada the row's six values, both captions with their text
    // variables replaced. A failure shows a box titled "booObtenerDefinicionModificada", the next
    // value is still appended and the result is False.
    bool booObtenerDefinicionModificada(const vb::Collection& p_colDefinicion,
                                        vb::Collection& p_colDefinicionModificada,
                                        const Comun::clsGestorVariables& p_objGestorVariables);

    // The key of the definition in the screen manager: its screen name.
    QString strKey() const { return strPantalla; }

    // Centres the form on the screen when asked, then sets the captions in the language ("E" Basque,
    // anything else Spanish). A failure shows a box titled "Inicializar Pantalla" and the next caption
    // is still set. True when nothing failed.
    // The form keeps the captions it took, so that a change of the program's language recaptions it.
    bool booInicializarPantalla(forms::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar);

    // Sets again, in the language, the captions of every loaded form that took its captions from a
    // screen definition, and hands the language to those that are an IIdiomaVentana: the open windows
    // follow a change of the program's language at once. Gives how many forms were recaptioned.
    static int ReaplicarIdioma(const QString& p_strIdioma);

private:
    vb::Componente m_componente;
};

} // namespace DKLIB_GPAN
