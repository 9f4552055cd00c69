#pragma once
// A form's companion for three independent jobs:
// - proportional layout: controls registered as adaptable grow or move, when the form is resized, by
//   a fraction of the form's change in width and height, always from the sizes that the control and
//   the form had at registration;
// - controls with memory: controls registered with an INI section, key and default get their value
//   (their kind's default property) loaded from and saved to an INI file;
// - enabled states: every control's Enabled state saved, all disabled, the saved states restored.
// Call one of the two initialisations when the form has its designed size, before registering.
// No member raises; failures show boxes (or pass silently) and the member goes on.
#include "Comun/clsMiniGesObj.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace Comun_Formularios {

class clsManejadorControles {
public:
    // `p_Componente` titles the boxes without a title of their own and names the default INI file:
    // the program's folder, then the component's name and ".INI".
    explicit clsManejadorControles(const vb::Componente& p_Componente);

    // The INI file of the controls with memory.
    QString strFicheroConfiguracion;

    // Records the form's size as the initial size (a form that is not an MDI child).
    void InicializarFormularioNormal(forms::Form& p_Form);
    // Records the given size as the initial size of an MDI child, whose size at load its parent sets.
    void InicializarFormularioMdiChild(forms::Form& p_Form, int32_t p_lngWidth, int32_t p_lngHeight);

    // Registers the control to follow the form's width and height and to move with it; the form's
    // change is divided by the proportions.
    void AsignarControlAdaptable(forms::Control& p_Control, bool p_booControlarAncho, bool p_booControlarAlto,
                                 bool p_booDesplazarHorizontal, bool p_booDesplazarVertical,
                                 int32_t p_lngProporcionAncho = 1, int32_t p_lngProporcionAlto = 1);
    // Registers the control's value under an INI section and key, with a default for a missing key.
    void AsignarControlConMemoria(forms::Control& p_Control, const QString& p_strSeccion, const QString& p_strVariable,
                                  const QString& p_strVDefecto);

    // Loads (saves) every control with memory from (to) strFicheroConfiguracion, or from (to) the
    // file given for the call. A control that cannot be found or read shows its box and is skipped;
    // the others are still loaded (saved).
    void CargarControlesConMemoria(forms::Form& p_Form);
    void CargarControlesConMemoria(forms::Form& p_Form, const QString& p_strFicheroConfiguracion);
    void GuardarControlesConMemoria(forms::Form& p_Form);
    void GuardarControlesConMemoria(forms::Form& p_Form, const QString& p_strFicheroConfiguracion);

    // Lays out every adaptable control for the form's current size.
    void Resize(forms::Form& p_Form);

    // Replaces the saved states with the Enabled state of every control of the form.
    void GuardarEstadoControles(forms::Form& p_frmForm);
    // Gives every saved control its saved state; the saved states stay.
    void RecuperarEstadoControles(forms::Form& p_frmForm);
    // Disables every control of the form.
    void DeshabilitarControles(forms::Form& p_frmForm);

private:
    bool booFormularioInicializado() const;
    void ObtenerNombreIndiceControl(forms::Control& p_Control, QString& p_strNombre, int32_t& p_lngIndex) const;
    void ResizeControl(forms::Form& p_Form, const vb::Collection& p_Registro, int32_t p_lngDifAncho,
                       int32_t p_lngDifAlto);
    void GuardarEstadoControl(forms::Control& p_Control);
    void RestaurarEstadoControl(forms::Form& p_frmForm, const vb::Collection& p_Estado);
    void cargar(forms::Form& p_Form, const QString& p_strFichero);
    void guardar(forms::Form& p_Form, const QString& p_strFichero);
    static QString strLeerClaveINI(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strClave,
                                   const QString& p_strDefecto);
    static void GrabarClaveINI(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strClave,
                               const QString& p_strValor);
    void errorBox(const vb::RuntimeError& e, const QString& p_strTitulo) const;

    vb::Componente m_componente;
    int32_t lngAnchoInicial = -1;
    int32_t lngAltoInicial = -1;
    Comun::clsMiniGesObj objMiniGesObj;
    vb::Collection colEstadoControles;
    vb::Collection colControlesAdaptables;
    vb::Collection colControlesConMemoria;
};

} // namespace Comun_Formularios
