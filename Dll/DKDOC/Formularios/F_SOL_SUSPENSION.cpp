/*
 * Puts an appeal's suspension request on the screen: three tick boxes for the guarantees, the
 * notes, and the accept and cancel buttons. The controls are rows of a table, so layout and tab
 * order are changed there. The base dialog does the common work, guided by the names in
 * kSuspension; this class adds its size, caption and load step. Inicializar hands over the
 * caller's document, and Form_Load later fills the boxes from the stored group.
 */
#include "DKDOC/Formularios/F_SOL_SUSPENSION.h"

#include "DKDOC/DocumentFrame.h"
#include "DKDOC/clsRecurso.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;

// The instruction, the three guarantees and two notes in one grey frame; the buttons under it.
constexpr forms::ControlDef kControlesSuspension[] = {
    {"fra", 0, Frame, {}, {0, 0, 8655, 4215}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}, {"TabIndex", 5}}},
    {"lbl", 0, Label, {"fra", 0}, {240, 240, 8295, 615},
     {{"Caption", "En el supuesto de solicitar la SUSPENSIÓN DE LA EJECUCIÓN del acto administrativo que se "
                  "impugna, cumplimente la siguiente información correspondiente a la GARANTIA que se aporta:_"},
      {"WordWrap", true}}},
    {"chk", 0, CheckBox, {"fra", 0}, {480, 840, 7605, 255},
     {{"Caption", "Depósito en dinero efectivo o valores públicos en la Tesorería de Ostelmark._"},
      {"BackColor", 0xE0E0E0},
      {"TabIndex", 0}}},
    {"chk", 1, CheckBox, {"fra", 0}, {480, 1410, 7605, 375},
     {{"Caption", "Aval ó fianza de carácter solidaria prestado por una entidad de crédito ó Sociedad de Garantía "
                  "Recíproca._"},
      {"BackColor", 0xE0E0E0},
      {"TabIndex", 1}}},
    {"chk", 3, CheckBox, {"fra", 0}, {480, 2040, 7605, 255},
     {{"Caption", "Seguro de caución._"}, {"BackColor", 0xE0E0E0}, {"TabIndex", 2}}},
    {"lbl", 1, Label, {"fra", 0}, {720, 2640, 6915, 495},
     {{"Caption", "NOTA: Debe presentar en el Registro el documento original en el que se formalice el aval o "
                  "seguro de caución_"},
      {"WordWrap", true}}},
    {"lbl", 3, Label, {"fra", 0}, {240, 3600, 8055, 495},
     {{"Caption", "NO será necesario aportar garantía para suspender el procedimiento en los supuestos detallados "
                  "en el artículo 35 del Reglamento del recurso de reposición previo a la reclamación "
                  "económico-administrativa._"},
      {"WordWrap", true}}},
    {"cmd", 0, CommandButton, {}, {6210, 4320, 1115, 435}, {{"Caption", "Aceptar_"}, {"TabIndex", 3}}},
    {"cmd", 1, CommandButton, {}, {7350, 4320, 1115, 435}, {{"Caption", "Cancelar_"}, {"TabIndex", 4}}},
};

// The initialiser is positional, so the entries must keep the member order of Definicion: the
// object and its data group first, then the step texts.
const DocumentDialog::Definicion kSuspension = {"RECURSO", "RECURSO_SOLICITUD", "Inicializar",
                                                "(Solicitud)PAN->MEM", "(Solicitud)MEM->PAN"};

} // namespace

const forms::ControlTable F_SOL_SUSPENSION::Controles = kControlesSuspension;
DEKOR_REGISTER_WINDOW(F_SOL_SUSPENSION);

F_SOL_SUSPENSION::F_SOL_SUSPENSION()
    : DocumentDialog(QStringLiteral("F_SOL_SUSPENSION"), kSuspension, std::make_unique<DKDOC::clsRecurso>())
{
    SetCaption(QStringLiteral("Solicitud de suspensión_"));
    // The width equals the frame's 8655; the buttons end at 4320 + 435 = 4755, which leaves 60
    // units below them.
    SetClientSize(8655, 4815);
    Build(Controles);
    // Has to follow Build, because the buttons do not exist before it.
    ConectarBotones();
}

void F_SOL_SUSPENSION::Inicializar(DKDOC::DocumentFrame& p_objRecurso, const QString& p_strIdioma, bool& p_booAlta)
{
    TomarDocumento(p_objRecurso, p_strIdioma, p_booAlta);
}

// The indices have a gap: the table defines boxes 0, 1 and 3, so a loop from 0 to 2 would miss the
// insurance box.
forms::CheckBox& F_SOL_SUSPENSION::chk(int p_intIndice) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"), p_intIndice);
}

void F_SOL_SUSPENSION::Form_Load()
{
    PrepararPantalla();
    // The stored guarantees, or a new appeal's defaults when nothing is stored.
    Paso("Form load", [&] {
        vb::Collection datos;
        // The result is not tested on purpose of the defaults: MEM_PAN runs in both cases, with
        // whatever datos holds by then.
        objDocumento().booBAS_MEM(datos);
        MEM_PAN(datos);
    });
}

} // namespace DKDOC_Formularios
