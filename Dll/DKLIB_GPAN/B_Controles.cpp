/*
 * Reads and writes form controls through properties addressed by name, choosing the property from
 * a type word such as "TEXTBOX" or "COMBO". A caller finds a control with booAsignarControl and
 * hands it to the other functions with its type word. Values travel as text: "S" or "N" for checks
 * and options, the item data number for combos. Runtime errors are shown in a box and not passed
 * on, so a failed step is skipped and the caller carries on.
 */
#include "DKLIB_GPAN/B_Controles.h"

#include "forms/Form.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <functional>
#include <limits>

namespace DKLIB_GPAN::B_Controles {

namespace {

void Informar(const vb::RuntimeError& e, const QString& titulo)
{
    vb::MsgBox(e.Description(), vb::vbCritical, titulo);
}

// Runs one step; a failure is reported under the title and the caller goes on.
void Paso(const QString& titulo, const std::function<void()>& paso)
{
    // Only runtime errors are held back; any other exception passes through to the caller.
    try {
        paso();
    } catch (const vb::RuntimeError& e) {
        Informar(e, titulo);
    }
}

bool EsSi(const QString& texto)
{
    // " s " counts as yes, but an empty text or "SI" does not.
    return texto.trimmed().toUpper() == QLatin1String("S");
}

} // namespace

// Finds the object to work on: the form itself for "FORM", whose name and index are then ignored,
// a single control for a negative index, or one element of a control array from index 0 up. The
// type word must be exactly "FORM" here, without the trimming and upper-casing that the value
// functions do.
bool booAsignarControl(forms::Form& p_Form, const QString& p_strControl, int32_t p_lngIndice,
                       const QString& p_strTipoControl, forms::Object*& p_Control)
{
    try {
        if (p_strTipoControl == QLatin1String("FORM"))
            p_Control = &p_Form;
        else if (p_lngIndice < 0)
            p_Control = &p_Form.Ctl(p_strControl);
        else
            p_Control = &p_Form.Ctl(p_strControl, p_lngIndice);
        return true;
    } catch (const vb::RuntimeError& e) {
        // Cleared so that a caller that reuses its pointer does not go on with the control of an
        // earlier call.
        p_Control = nullptr;
        Informar(e, QStringLiteral("Asignar control"));
        return false;
    }
}

void AsignarDescripcion(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion)
{
    Paso(QStringLiteral("Control: Asignar Descripción"), [&] {
        const QString tipo = p_strTipoControl.trimmed().toUpper();
        // These types have no caption, so the text is dropped without a message; a type in neither
        // list gets the box below.
        static const QStringList sinTitulo = {"TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO", "COMBO"};
        static const QStringList conTitulo = {"LABEL", "CHECK", "OPTION", "FORM", "BOTON", "FRAME", "MENU"};
        if (sinTitulo.contains(tipo))
            return;
        if (conTitulo.contains(tipo)) {
            p_Control.Set(QStringLiteral("Caption"), p_strDescripcion);
            return;
        }
        vb::MsgBox(QStringLiteral("No se encuentra el tipo de control '") + p_strTipoControl +
                       QStringLiteral("' del control '") + forms::ToText(p_Control.Get(QStringLiteral("Name"))) +
                       QLatin1Char('\''),
                   vb::vbExclamation, QStringLiteral("Asignar Descripcion"));
    });
}

void RecuperarValorControl(forms::Object& p_Control, const QString& p_strTipoControl, QString& p_strValor)
{
    // Cleared before the guarded step, so a failed read, an unknown type or a combo without a
    // selection gives "" and not the caller's old value.
    p_strValor.clear();
    Paso(QStringLiteral("Control: Recuperar valor"), [&] {
        const QString tipo = p_strTipoControl.trimmed().toUpper();
        if (tipo == QLatin1String("COMBO")) {
            const int indice = forms::ToInt(p_Control.Get(QStringLiteral("ListIndex")));
            // An index of -1 means that nothing is selected. The value is the item data, not the
            // visible text: an entry shown as "Bilbao" with item data 48 gives "48".
            if (indice > -1)
                p_strValor = QString::number(forms::ToInt(p_Control.Get(QStringLiteral("ItemData"), {indice})));
        } else if (tipo == QLatin1String("TEXTBOX") || tipo == QLatin1String("CUSTOM_TEXTBOX") ||
                   tipo == QLatin1String("CUSTOM_SINO")) {
            p_strValor = forms::ToText(p_Control.Get(QStringLiteral("Text"))).trimmed();
        } else if (tipo == QLatin1String("CHECK")) {
            // A check box's Value is a number that can also be 2 for the greyed state; only 1
            // gives "S".
            p_strValor =
                forms::ToInt(p_Control.Get(QStringLiteral("Value"))) == 1 ? QStringLiteral("S") : QStringLiteral("N");
        } else if (tipo == QLatin1String("OPTION")) {
            // An option button's Value is a Boolean, so it is converted differently from the check
            // box above.
            p_strValor =
                forms::ToBool(p_Control.Get(QStringLiteral("Value"))) ? QStringLiteral("S") : QStringLiteral("N");
        } else if (tipo == QLatin1String("LABEL")) {
            p_strValor = forms::ToText(p_Control.Get(QStringLiteral("Caption"))).trimmed();
        } else {
            vb::MsgBox(QStringLiteral("Tipo de control no tratable: '") + p_strTipoControl + QLatin1Char('\''),
                       vb::vbInformation, QStringLiteral("Recuperar Valor"));
        }
    });
}

void AsignarValorControl(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strValor)
{
    Paso(QStringLiteral("Control: Asignar Valor"), [&] {
        const QString tipo = p_strTipoControl.trimmed().toUpper();
        if (tipo == QLatin1String("COMBO")) {
            // A blank or non-numeric text cannot be item data, and the current selection stays.
            if (p_strValor.trimmed().isEmpty() || !vb::IsNumeric(p_strValor))
                return;
            // Item data are 32-bit numbers: the text is taken as one (error 6 beyond that range).
            const int32_t dato = vb::CLng(QVariant(p_strValor));
            const int entradas = forms::ToInt(p_Control.Get(QStringLiteral("ListCount")));
            // The first entry with the number wins: with item data 10, 20 and 30, the text "20"
            // selects index 1. When none matches, the selection is left alone.
            for (int i = 0; i < entradas; ++i)
                if (forms::ToInt(p_Control.Get(QStringLiteral("ItemData"), {i})) == dato) {
                    p_Control.Set(QStringLiteral("ListIndex"), i);
                    return;
                }
        } else if (tipo == QLatin1String("TEXTBOX") || tipo == QLatin1String("CUSTOM_TEXTBOX") ||
                   tipo == QLatin1String("CUSTOM_SINO")) {
            p_Control.Set(QStringLiteral("Text"), p_strValor);
        } else if (tipo == QLatin1String("CHECK")) {
            p_Control.Set(QStringLiteral("Value"), EsSi(p_strValor) ? 1 : 0);
        } else if (tipo == QLatin1String("OPTION")) {
            // The default is the reverse of the check box: anything but "N" turns the option on,
            // so an empty text clears a check but sets an option.
            p_Control.Set(QStringLiteral("Value"), p_strValor.trimmed().toUpper() != QLatin1String("N"));
        } else if (tipo == QLatin1String("LABEL")) {
            p_Control.Set(QStringLiteral("Caption"), p_strValor);
        } else {
            vb::MsgBox(QStringLiteral("Tipo de control no tratable: '") + p_strTipoControl + QLatin1Char('\''),
                       vb::vbInformation, QStringLiteral("Asignar Valor"));
        }
    });
}

// Gives the numbers of the Alignment property: 1 for right, 2 for centre, and 0 for left, which
// also serves for an empty or unknown word.
int16_t intAlineacion(const QString& p_strAlineacion)
{
    const QString a = p_strAlineacion.trimmed().toUpper();
    if (a == QLatin1String("DER"))
        return 1;
    if (a == QLatin1String("CEN"))
        return 2;
    return 0;
}

// Sets the starting properties that suit the type. A CUSTOM_TEXTBOX takes nearly all the
// arguments, a TEXTBOX its length, tooltip and alignment, and any other type only the tooltip.
void InicializarControl(forms::Object& p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                        int32_t p_lngLongitud, const QString& p_strToolTip, int32_t p_lngDecimales,
                        int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                        bool p_booDigitos, bool p_booEspacios, const QString& p_strOtrosCaracteres,
                        const QString& p_strProhibidos)
{
    const QString titulo = QStringLiteral("Inicializar Control");
    // The type words are compared exactly, so "textbox" would count as none of the three and get
    // only the tooltip.
    const bool texto = p_strTipoControl == QLatin1String("TEXTBOX");
    const bool propio = p_strTipoControl == QLatin1String("CUSTOM_TEXTBOX");
    const bool siNo = p_strTipoControl == QLatin1String("CUSTOM_SINO");
    // Each property is set in a step of its own, so one that the control refuses shows a box and
    // the rest are still set.
    auto poner = [&](const char* propiedad, const QVariant& valor) {
        Paso(titulo, [&] { p_Control.Set(QString::fromUtf8(propiedad), valor); });
    };
    if (texto)
        poner("MaxLength", p_lngLongitud);
    if (propio)
        poner("lngMaxLength", p_lngLongitud);
    const int16_t alineacion = intAlineacion(p_strAlineacion);
    if (propio) {
        poner("strFormato", p_strFormatoGenerico);
        poner("booSigno", p_booSigno);
        poner("booMayusculas", p_booMayusculas);
        poner("lngDecimales", p_lngDecimales);
        poner("lngNumeroMaximoDigitos", p_lngNumeroMaximoDigitos);
    }
    // Runs for every type. The two custom controls take the tooltip under a property name of their
    // own, the others under the standard one.
    poner(propio || siNo ? "strToolTipText" : "ToolTipText", p_strToolTip);
    if (propio)
        poner("intAlineacion", alineacion);
    if (texto)
        poner("Alignment", alineacion);
    // The character rules go only to the custom text box, unchanged; nothing here checks whether
    // they agree with each other.
    if (propio) {
        poner("booCualquierCaracter", p_booCualquierCaracter);
        poner("booAlfabeticos", p_booAlfabeticos);
        poner("booDigitos", p_booDigitos);
        poner("booEspacios", p_booEspacios);
        poner("strOtrosCaracteres", p_strOtrosCaracteres);
        poner("strProhibidos", p_strProhibidos);
    }
}

} // namespace DKLIB_GPAN::B_Controles
