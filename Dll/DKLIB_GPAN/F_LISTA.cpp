/*
 * Supplies the layout and designed size of the compact pick list; loading, sorting, type-ahead and
 * the accepted result all come from the PickListWindow base it hands them to.
 */
#include "DKLIB_GPAN/F_LISTA.h"

#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"

namespace DKLIB_GPAN {

namespace {

using namespace forms::kind;

// The index of each opt is also the grid column it sorts by, 0 code and 1 description. The hidden
// picMedida only measures text, and at top 4800 it lies below the 4470 client height.
constexpr forms::ControlDef kControlesLista[] = {
    {"grdLista",
     -1,
     FlexGrid,
     {},
     {60, 60, 5295, 3765},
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
     {60, 3900, 2580, 240},
     {{"FontName", "Small Fonts"}, {"FontSize", 6.75}, {"BackColor", 0x00E0E0E0}, {"TabIndex", 1}}},
    {"opt",
     1,
     OptionButton,
     {},
     {60, 4170, 2580, 210},
     {{"FontName", "Small Fonts"}, {"FontSize", 6.75}, {"BackColor", 0x00E0E0E0}, {"TabIndex", 2}}},
    {"cmdAceptar", -1, CommandButton, {}, {2820, 3870, 1245, 525}, {{"Default", true}, {"TabIndex", 3}}},
    {"cmdCancelar", -1, CommandButton, {}, {4125, 3870, 1185, 525}, {{"Cancel", true}, {"TabIndex", 4}}},
    {"picMedida", -1, PictureBox, {}, {120, 4800, 825, 285}, {{"Visible", false}}},
};

} // namespace

const forms::ControlTable F_LISTA::Controles = kControlesLista;
DEKOR_REGISTER_WINDOW(F_LISTA);

F_LISTA::F_LISTA(const vb::Componente& p_Componente)
    : PickListWindow(QStringLiteral("F_LISTA"), p_Componente, Controles, 5400, 4470)
{
}

} // namespace DKLIB_GPAN
