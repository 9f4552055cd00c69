/*
 * Defines a header dialog almost wholly by data: a control table, a configuration and a new
 * clsRectificacion go to HeaderDialog, and only the caption is set here. No event handler is bound
 * in this code, so behaviour is changed through the base class or the data. The configuration
 * refers to controls by array name and index, so renumbering the table means changing both
 * together.
 */
#include "DKDOC/Formularios/F_CAB_REC.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/clsRectificacion.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;
// ctlTextBox is a control of the program's own, so its kind is made from the class for the "txt"
// entry of the table.
constexpr forms::ControlKind kTextoRectificacion = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// The requirement response's header without the number: a wider organ box, the period further left.
constexpr forms::ControlDef kControlesCabRec[] = {
    {"fra", 0, Frame, {}, {0, 0, 6855, 2295}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}, {"TabIndex", 6}}},
    {"lblCab", 0, Label, {"fra", 0}, {240, 240, 5055, 255}, {{"Caption", "Organo_"}}},
    {"txt", 0, kTextoRectificacion, {"fra", 0}, {240, 480, 5055, 315}, {{"TabIndex", 0}}},
    {"lblCab", 1, Label, {"fra", 0}, {240, 840, 6375, 255}, {{"Caption", "Concepto Impositivo_"}}},
    {"cbo", 0, ComboBox, {"fra", 0}, {240, 1080, 6375, 315}, {{"Style", 2}, {"TabIndex", 1}}},
    {"lblCab", 2, Label, {"fra", 0}, {240, 1560, 1335, 255}, {{"Caption", "Ejercicio_"}}},
    {"cbo", 1, ComboBox, {"fra", 0}, {240, 1800, 1335, 315}, {{"Style", 2}, {"TabIndex", 2}}},
    {"lblCab", 3, Label, {"fra", 0}, {1680, 1560, 3735, 255}, {{"Caption", "Período_"}}},
    {"cbo", 2, ComboBox, {"fra", 0}, {1680, 1800, 3735, 315}, {{"Style", 2}, {"TabIndex", 3}}},
    {"cmd", 0, CommandButton, {}, {4500, 2400, 1115, 435}, {{"Caption", "Aceptar_"}, {"Default", true}, {"TabIndex", 4}}},
    {"cmd", 1, CommandButton, {}, {5640, 2400, 1115, 435}, {{"Caption", "Cancelar_"}, {"Cancel", true}, {"TabIndex", 5}}},
};

// The values are positional. The 2 and 3 match the lblCab indices of Ejercicio and Período in the
// table.
const HeaderDialog::Configuracion kCabRec = {
    {"RECTIFICACION", "CABECERA_RECTIFICACION", "Inicializar", "PAN->MEM", "(Cabecera rectificación)MEM->PAN"},
    "RECT_",
    "cbo_click",
    "lblCab",
    2,
    3,
    false};

} // namespace

const forms::ControlTable F_CAB_REC::Controles = kControlesCabRec;
DEKOR_REGISTER_WINDOW(F_CAB_REC);

// The base receives ownership of a fresh clsRectificacion for each window.
F_CAB_REC::F_CAB_REC()
    : HeaderDialog(QStringLiteral("F_CAB_REC"), kCabRec, Controles, 6840, 2910,
                   std::make_unique<DKDOC::clsRectificacion>())
{
    SetCaption(QStringLiteral("Datos Rectificación_"));
}

} // namespace DKDOC_Formularios
