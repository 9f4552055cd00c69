/*
 * Builds a data-entry form from one constant table and attaches its behaviour by handler name. The
 * constructor creates the controls first and registers the click and key handlers after, and
 * loading fills the country list. Accepting checks the first text box, asks for confirmation,
 * joins the texts into strResultado and unloads; every other way out leaves strResultado as it
 * was.
 */
#include "F_MUESTRA.h"

#include "vb/MessageService.h"

namespace {

using namespace forms::kind;

// An index of -1 marks a control outside any control array. The option buttons name fraTipo as
// their container, so their positions count from the frame's corner, not the form's.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 60, 5000, 255}, {{"Caption", "Datos del declarante"}, {"TabIndex", 0}}},
    {"txt", 0, TextBox, {}, {1500, 420, 3000, 315}, {{"MaxLength", 40}, {"TabIndex", 1}}},
    {"txt", 1, TextBox, {}, {1500, 840, 3000, 315}, {{"MaxLength", 40}, {"TabIndex", 2}}},
    {"txt", 2, TextBox, {}, {1500, 1260, 3000, 315}, {{"MaxLength", 40}, {"TabIndex", 3}}},
    {"txt", 3, TextBox, {}, {1500, 1680, 3000, 315}, {{"MaxLength", 40}, {"TabIndex", 4}, {"BackColor", 0x8000000F}}},
    {"chkActivo", -1, CheckBox, {}, {120, 2200, 2000, 255}, {{"Caption", "&Activo"}, {"TabIndex", 6}}},
    {"fraTipo", -1, Frame, {}, {2400, 2100, 3000, 900}, {{"Caption", "Tipo"}, {"TabIndex", 7}}},
    {"opt", 0, OptionButton, {"fraTipo"}, {120, 240, 2000, 255}, {{"Caption", "&Física"}, {"TabIndex", 8}}},
    {"opt", 1, OptionButton, {"fraTipo"}, {120, 540, 2000, 255}, {{"Caption", "&Jurídica"}, {"TabIndex", 9}}},
    {"cboPais", -1, ComboBox, {}, {120, 2600, 2000, 315}, {{"Style", 2}, {"TabIndex", 5}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 3150}, {"X2", 5800}, {"Y2", 3150}}},
    {"tmrReloj", -1, Timer, {}, {}, {{"Interval", 0}}},
    {"cmd",
     0,
     CommandButton,
     {},
     {2400, 3600, 1335, 375},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 10}}},
    {"cmd",
     1,
     CommandButton,
     {},
     {3900, 3600, 1335, 375},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 11}}},
};

} // namespace

const forms::ControlTable F_MUESTRA::Controles = kControles;

F_MUESTRA::F_MUESTRA() : Form(QStringLiteral("F_MUESTRA"))
{
    SetCaption(QStringLiteral("Muestra"));
    SetClientSize(6000, 4200);
    Build(Controles);
    On("cmd_Click", &F_MUESTRA::cmd_Click);
    On("txt_KeyPress", &F_MUESTRA::txt_KeyPress);
}

void F_MUESTRA::Form_Load()
{
    ++intCargas;
    auto& cbo = CtlAs<forms::ComboBox>(QStringLiteral("cboPais"));
    // Emptied first, so a second load does not list the countries twice.
    cbo.Clear();
    const QList<QPair<QString, int>> paises = {
        {QStringLiteral("Alemania"), 4}, {QStringLiteral("Francia"), 7}, {QStringLiteral("Italia"), 9}};
    for (const auto& p : paises) {
        cbo.AddItem(p.first);
        // NewIndex is read straight after AddItem, so the number goes with the row just added.
        cbo.SetItemData(cbo.NewIndex(), p.second);
    }
}

void F_MUESTRA::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A refusal comes after cmd_Click has already stored strResultado, so the form can stay open
    // with its result set.
    if (UnloadMode == intModoRechazado)
        Cancel = 1;
}

void F_MUESTRA::txt_KeyPress(int Index, int& KeyAscii)
{
    // The key code is replaced in place: 97 (a) becomes 65 (A), and digits pass unchanged.
    if (Index == 1)
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

void F_MUESTRA::cmd_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    // Trimming serves this check only: blanks alone are refused, but a name typed with blanks
    // around it is stored with them.
    if (txt(0)->Text().trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe indicar el nombre"), vb::vbExclamation, Caption());
        txt(0)->SetFocus();
        return;
    }
    if (vb::MsgBox(QStringLiteral("¿Guardar los datos?"), vb::vbYesNo + vb::vbQuestion, Caption()) != vb::vbYes)
        return;
    QStringList textos;
    for (forms::Control* c : ControlArray(QStringLiteral("txt")))
        textos << c->Get(QStringLiteral("Text")).toString();
    // Empty boxes keep their place: Ana, nothing, Luz, nothing gives "Ana||Luz|".
    strResultado = textos.join(QLatin1Char('|'));
    Unload();
}
