/*
 * Adds a description panel to the shared pick list, whose base class does the loading, sorting and
 * accepting. The base calls two hooks: RegistrarPanel while the window loads, to put the panel
 * under the layout manager, and ActualizarPanel when the selected row may have changed, to copy
 * that row's description into the label. A click on the label shows the same text in a box.
 */
#include "DKLIB_GPAN/F_LISTA_EXTENDIDA.h"

#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GPAN {

namespace {

using namespace forms::kind;

// The label names fraDescripcion as its parent, so its position counts from the frame. The frame
// ends at -60 + 1125 = 1065, just above the grid's top at 1110.
constexpr forms::ControlDef kControlesListaExtendida[] = {
    {"fraDescripcion", -1, Frame, {}, {0, -60, 12375, 1125}, {{"Caption", ""}, {"BackColor", 0x00E0E0E0}}},
    {"lblDescripcion",
     -1,
     Label,
     {"fraDescripcion"},
     {120, 210, 12135, 825},
     {{"Alignment", 2}, {"WordWrap", true}, {"FontName", "Arial"}, {"FontSize", 8.25}, {"MousePointer", 99}}},
    {"grdLista",
     -1,
     FlexGrid,
     {},
     {0, 1110, 12405, 3765},
     {{"Cols", 2},
      {"FixedCols", 0},
      {"FixedRows", 0},
      {"Rows", 1},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"TabIndex", 0}}},
    {"opt",
     0,
     OptionButton,
     {},
     {60, 4980, 2880, 240},
     {{"FontName", "Arial"}, {"FontSize", 8.25}, {"BackColor", 0x00E0E0E0}, {"TabIndex", 1}}},
    {"opt",
     1,
     OptionButton,
     {},
     {60, 5220, 2880, 240},
     {{"FontName", "Arial"}, {"FontSize", 8.25}, {"BackColor", 0x00E0E0E0}, {"TabIndex", 2}}},
    {"cmdAceptar", -1, CommandButton, {}, {9780, 4950, 1305, 555}, {{"Default", true}, {"TabIndex", 3}}},
    {"cmdCancelar", -1, CommandButton, {}, {11070, 4950, 1245, 555}, {{"Cancel", true}, {"TabIndex", 4}}},
    {"picMedida", -1, PictureBox, {}, {510, 6900, 825, 285}, {{"Visible", false}}},
};

} // namespace

const forms::ControlTable F_LISTA_EXTENDIDA::Controles = kControlesListaExtendida;
DEKOR_REGISTER_WINDOW(F_LISTA_EXTENDIDA);

F_LISTA_EXTENDIDA::F_LISTA_EXTENDIDA(const vb::Componente& p_Componente)
    : PickListWindow(QStringLiteral("F_LISTA_EXTENDIDA"), p_Componente, Controles, 12375, 5580)
{
    // The panel's own pointer: a hand, for a text that opens in a box when clicked.
    if (QWidget* w = lblDescripcion().Widget())
        w->setCursor(Qt::PointingHandCursor);
    On("lblDescripcion_Click", &F_LISTA_EXTENDIDA::lblDescripcion_Click);
}

forms::Frame& F_LISTA_EXTENDIDA::fraDescripcion() const
{
    return CtlAs<forms::Frame>(QStringLiteral("fraDescripcion"));
}
forms::Label& F_LISTA_EXTENDIDA::lblDescripcion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblDescripcion"));
}

void F_LISTA_EXTENDIDA::RegistrarPanel(Comun_Formularios::clsManejadorControles& p_Manejador)
{
    // The panel takes the grid's first flag but not its second, and the base calls this before it
    // applies the caller's width and height.
    p_Manejador.AsignarControlAdaptable(fraDescripcion(), true, false, false, false, 1, 1);
    p_Manejador.AsignarControlAdaptable(lblDescripcion(), true, false, false, false, 1, 1);
}

void F_LISTA_EXTENDIDA::ActualizarPanel()
{
    vb::IgnoreErrors([&] {
        // Cleared first, so that a failed read of the row leaves the panel blank and not with the
        // previous row's text.
        lblDescripcion().SetCaption(QString());
        const auto& g = grdLista();
        lblDescripcion().SetCaption(g.TextMatrix(g.Row(), 1));
    });
}

void F_LISTA_EXTENDIDA::lblDescripcion_Click()
{
    // An empty title bar.
    vb::IgnoreErrors([&] { vb::MsgBox(lblDescripcion().Caption(), vb::vbInformation, QString()); });
}

} // namespace DKLIB_GPAN
