/*
 * Describes the appeal dialog as data for HeaderDialog: a control table, a configuration and a new
 * clsRecurso, with only the caption set directly. The base class receives all three in the
 * constructor, and no handler is bound here. Controls are known by array name and index, so an
 * index changed in the table has to be changed wherever the configuration uses it.
 */
#include "DKDOC/Formularios/F_IDENTIFICACION.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/clsRecurso.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;
// The "txt" entries use this kind, made from the program's own text box class. Their indices are
// 0, 1 and 4, not consecutive, so code that walks the array cannot count on 2 and 3 being there.
// The seven "chk" entries are plain check boxes, and nothing in the table itself makes them
// exclude one another.
constexpr forms::ControlKind kTextoIdentificacion = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Everything but the buttons in one grey frame: the opening sentence, the seven kinds of act in three
// columns, the organ and the number, the three lists and the amount; each label 240 above its field.
constexpr forms::ControlDef kControlesIdentificacion[] = {
    {"fra", 0, Frame, {}, {0, 0, 7335, 4335}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}}},
    {"lbl", 0, Label, {"fra", 0}, {120, 240, 6975, 615},
     {{"Caption", "El abajo firmante, cuyos datos se consignan, interpone recurso de reposición, al amparo de los "
                  "artículos 229 y siguientes de la Norma General Tributaria, contra el siguiente acto "
                  "administrativo:_"},
      {"WordWrap", true}}},
    {"lbl", 1, Label, {"fra", 0}, {360, 960, 1095, 255}, {{"Caption", "Descripción:_"}}},
    {"chk", 0, CheckBox, {"fra", 0}, {720, 1320, 3015, 255},
     {{"Caption", "Liquidación a ingresar o devolver_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 0}}},
    {"chk", 1, CheckBox, {"fra", 0}, {720, 1680, 3015, 255},
     {{"Caption", "Providencia de apremio_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 1}}},
    {"chk", 2, CheckBox, {"fra", 0}, {720, 2040, 3015, 255},
     {{"Caption", "Embargos_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 2}}},
    {"chk", 3, CheckBox, {"fra", 0}, {3840, 1320, 3015, 255},
     {{"Caption", "Valoración_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 3}}},
    {"chk", 4, CheckBox, {"fra", 0}, {3840, 1680, 3015, 255},
     {{"Caption", "Compensación_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 4}}},
    {"chk", 5, CheckBox, {"fra", 0}, {3840, 2040, 1335, 255},
     {{"Caption", "Sanción_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 5}}},
    {"chk", 6, CheckBox, {"fra", 0}, {5880, 1320, 1335, 255},
     {{"Caption", "Otros_"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 6}}},
    {"lbl", 2, Label, {"fra", 0}, {360, 2520, 4335, 255}, {{"Caption", "Organo ante el que se presenta el acto:_"}}},
    {"txt", 0, kTextoIdentificacion, {"fra", 0}, {360, 2760, 4335, 315}, {{"TabIndex", 7}}},
    {"lbl", 3, Label, {"fra", 0}, {4800, 2520, 2175, 255}, {{"Caption", "Nº de liquidación/expediente:_"}}},
    {"txt", 1, kTextoIdentificacion, {"fra", 0}, {4800, 2760, 2175, 315}, {{"TabIndex", 8}}},
    {"lbl", 4, Label, {"fra", 0}, {360, 3000, 6615, 255}, {{"Caption", "Concepto impositivo:_"}}},
    {"cbo", 0, ComboBox, {"fra", 0}, {360, 3240, 6615, 315}, {{"Style", 2}, {"TabIndex", 9}}},
    {"lbl", 5, Label, {"fra", 0}, {360, 3600, 1455, 255}, {{"Caption", "Ejercicio_"}}},
    {"cbo", 1, ComboBox, {"fra", 0}, {360, 3840, 1455, 315}, {{"Style", 2}, {"TabIndex", 10}}},
    {"lbl", 7, Label, {"fra", 0}, {1920, 3600, 2775, 255}, {{"Caption", "Período_"}}},
    {"cbo", 2, ComboBox, {"fra", 0}, {1920, 3840, 2775, 315}, {{"Style", 2}, {"TabIndex", 11}}},
    {"lbl", 6, Label, {"fra", 0}, {4800, 3720, 2175, 255}, {{"Caption", "Importe:_"}}},
    {"txt", 4, kTextoIdentificacion, {"fra", 0}, {4800, 3960, 2175, 315}, {{"TabIndex", 12}}},
    {"cmd", 0, CommandButton, {}, {4965, 4560, 1115, 435}, {{"Caption", "Aceptar_"}, {"TabIndex", 13}}},
    {"cmd", 1, CommandButton, {}, {6120, 4560, 1115, 435}, {{"Caption", "Cancelar_"}, {"TabIndex", 14}}},
};

// The 5 and 7 match the lbl indices of Ejercicio and Período; 6 lies between them but labels the
// amount, so the two are not a run. This configuration also differs from a lblCab header in its
// label array, "lbl", and in the text "cbo_change". The values are positional and must keep their
// order.
const HeaderDialog::Configuracion kIdentificacion = {
    {"RECURSO", "RECURSO_IDENTIFICACION", "Pasar Clase", "PAN->MEM", "(Identificación)MEM->PAN"},
    "RECU_",
    "cbo_change",
    "lbl",
    5,
    7,
    true};

} // namespace

const forms::ControlTable F_IDENTIFICACION::Controles = kControlesIdentificacion;
DEKOR_REGISTER_WINDOW(F_IDENTIFICACION);

// The base takes ownership of a clsRecurso made for this window. The size goes with the table: the
// frame is 7335 wide and the buttons end at 4560 + 435 = 4995, within the height of 5115. Controls
// added below them need a larger height here.
F_IDENTIFICACION::F_IDENTIFICACION()
    : HeaderDialog(QStringLiteral("F_IDENTIFICACION"), kIdentificacion, Controles, 7335, 5115,
                   std::make_unique<DKDOC::clsRecurso>())
{
    SetCaption(QStringLiteral("Identificación del acto recurrido_"));
}

} // namespace DKDOC_Formularios
