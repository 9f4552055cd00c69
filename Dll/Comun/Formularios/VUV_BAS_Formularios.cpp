/*
 * Saves, switches and restores the enabled state of a form's controls through a collection the
 * caller owns. Saving writes one keyed record per control, and setting finds the control again by
 * name and index, so no control pointers are kept between the calls. Restoring is setting in the
 * ESTADO_GUARDADO mode. Run-time errors are caught per control, so one failing control does not
 * stop the rest.
 */
#include "Comun/Formularios/VUV_BAS_Formularios.h"

#include "forms/Form.h"
#include "vb/Conversions.h"

namespace VUV_BAS {

void GuardarEstadoControlesFormulario(forms::Form& p_Form, vb::Collection& p_colEstados, bool p_booDeshabilitar)
{
    try {
        while (p_colEstados.Count() > 0)
            p_colEstados.Remove(1);
    } catch (const vb::RuntimeError&) {
    }
    for (forms::Control* c : p_Form.Controls()) {
        try {
            QVariant nombre = c->Get(QStringLiteral("Name"));
            QVariant habilitado = c->Get(QStringLiteral("Enabled"));
            int32_t indice = -1;
            // The inner handler keeps a control whose Index cannot be read, recording -1; without
            // it the outer handler would drop the control altogether.
            try {
                indice = vb::CLng(c->Get(QStringLiteral("Index")));
            } catch (const vb::RuntimeError&) {
                indice = -1;
            }
            vb::CollectionPtr estado = vb::Collection::New();
            estado->Add(vb::CStr(nombre), QStringLiteral("NAME"));
            estado->Add(indice, QStringLiteral("INDEX"));
            estado->Add(vb::CBool(habilitado), QStringLiteral("ENABLED"));
            // Added only once all three values have been converted, so a failure above leaves no
            // partial record.
            p_colEstados.Add(vb::ToVariant(estado));
        } catch (const vb::RuntimeError&) {
            // a control without a name or an enabled state is not saved
        }
    }
    // Runs after the loop, so the records hold the states from before the disabling.
    if (p_booDeshabilitar)
        FijarEstadoControlesFormulario(p_Form, p_colEstados, ESTADO_DESHABILITAR);
}

void FijarEstadoControlesFormulario(forms::Form& p_Form, const vb::Collection& p_colEstados, int32_t p_lngModo)
{
    for (const QVariant& item : p_colEstados) {
        try {
            vb::CollectionPtr estado = vb::ToCollection(item);
            if (!estado)
                continue;
            QString nombre = estado->ItemText(QStringLiteral("NAME"));
            bool habilitado = vb::CBool(estado->Item(QStringLiteral("ENABLED")));
            int32_t indice = vb::CLng(estado->Item(QStringLiteral("INDEX")));
            // A negative index marks a control outside an array, found by name alone; 0 and up
            // pick the element of a control array.
            forms::Control& control = indice < 0 ? p_Form.Ctl(nombre) : p_Form.Ctl(nombre, indice);
            switch (p_lngModo) {
            case ESTADO_HABILITAR:
                control.Set(QStringLiteral("Enabled"), true);
                break;
            case ESTADO_DESHABILITAR:
                control.Set(QStringLiteral("Enabled"), false);
                break;
            case ESTADO_GUARDADO:
                control.Set(QStringLiteral("Enabled"), habilitado);
                break;
            default:
                break;
            }
        } catch (const vb::RuntimeError&) {
            // a control that cannot be found or set is passed over
        }
    }
}

void RecuperarEstadoControlesFormulario(forms::Form& p_Form, const vb::Collection& p_colEstados)
{
    FijarEstadoControlesFormulario(p_Form, p_colEstados, ESTADO_GUARDADO);
}

} // namespace VUV_BAS
