/*
 * Supplies HeaderDialog with the controls, the configuration and the clsRequerimiento object of a
 * dialog, then sets its caption. It binds no handlers of its own, so the table and the
 * configuration are what set this window apart from others built on the same base. Both address
 * controls by name and index and have to stay in step.
 */
#include "DKDOC/Formularios/F_CAB_REQ.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/clsRequerimiento.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;
// Gives the table a control kind for the program's own text box, used by both "txt" entries.
constexpr forms::ControlKind kTextoRequerimiento = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Every field in one grey frame, each label 240 above its field; the buttons under the frame.
constexpr forms::ControlDef kControlesCabReq[] = {
    {"fra", 0, Frame, {}, {0, 0, 6825, 2295}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}, {"TabIndex", 0}}},
    {"lblCab", 0, Label, {"fra", 0}, {240, 240, 4575, 255}, {{"Caption", "Organo_"}}},
    {"txt", 0, kTextoRequerimiento, {"fra", 0}, {240, 480, 4575, 315}, {{"TabIndex", 1}}},
    {"lblCab", 2, Label, {"fra", 0}, {4920, 240, 1695, 255}, {{"Caption", "NºRequerimiento_"}}},
    {"txt", 2, kTextoRequerimiento, {"fra", 0}, {4920, 480, 1695, 315}, {{"TabIndex", 2}}},
    {"lblCab", 1, Label, {"fra", 0}, {240, 840, 6375, 255}, {{"Caption", "Concepto Impositivo_"}}},
    {"cbo", 0, ComboBox, {"fra", 0}, {240, 1080, 6375, 315}, {{"Style", 2}, {"TabIndex", 3}}},
    {"lblCab", 3, Label, {"fra", 0}, {240, 1560, 1335, 255}, {{"Caption", "Ejercicio_"}}},
    {"cbo", 1, ComboBox, {"fra", 0}, {240, 1800, 1335, 315}, {{"Style", 2}, {"TabIndex", 4}}},
    {"lblCab", 4, Label, {"fra", 0}, {1800, 1560, 3735, 255}, {{"Caption", "Período_"}}},
    {"cbo", 2, ComboBox, {"fra", 0}, {1800, 1800, 3735, 315}, {{"Style", 2}, {"TabIndex", 5}}},
    {"cmd", 0, CommandButton, {}, {4470, 2400, 1115, 435}, {{"Caption", "Aceptar_"}, {"TabIndex", 6}}},
    {"cmd", 1, CommandButton, {}, {5610, 2400, 1115, 435}, {{"Caption", "Cancelar_"}, {"Cancel", true}, {"TabIndex", 7}}},
};

// The 3 and 4 match the lblCab indices of Ejercicio and Período, because index 2 is taken by the
// requirement number. The values are positional, so their order matters.
const HeaderDialog::Configuracion kCabReq = {
    {"CONTESTACION", "CABECERA_REQUERIMIENTO", "Pasar Clase", "PAN->MEM", "(Cabecera requerimiento)MEM->PAN"},
    "CONT_",
    "cbo_click",
    "lblCab",
    3,
    4,
    false};

} // namespace

const forms::ControlTable F_CAB_REQ::Controles = kControlesCabReq;
DEKOR_REGISTER_WINDOW(F_CAB_REQ);

// Each window hands the base its own clsRequerimiento. The height of 2910 goes with a table whose
// buttons end at 2400 + 435 = 2835.
F_CAB_REQ::F_CAB_REQ()
    : HeaderDialog(QStringLiteral("F_CAB_REQ"), kCabReq, Controles, 6810, 2910,
                   std::make_unique<DKDOC::clsRequerimiento>())
{
    SetCaption(QStringLiteral("Datos Requerimiento_"));
}

} // namespace DKDOC_Formularios
