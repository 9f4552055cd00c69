/*
 * Runs a search dialog whose results are three stored values and a state number. The text, the
 * column position, the match mode, the column collection and the language offset have to be set
 * before Form_Load, which fills the controls from them. A search button copies the controls back
 * into the same fields and only then changes the state, and SetEstado announces that through
 * EstadoCambiado. Most handler steps run inside Paso, so an error is shown in a box and the
 * following step still runs.
 */
#include "ListaPaginada/frmListaBuscar.h"

#include "ListaPaginada/StringTable.h"
#include "ListaPaginada/clsControlLista.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace DEKOR_2012_ListaPaginada {

namespace {

using namespace forms::kind;

// Index -1 marks a control looked up by name alone; the others share a name and are reached by
// name and index, as in CtlAs("cboBuscar", 1).
constexpr forms::ControlDef kControles[] = {
    {"Frame1", -1, Frame, {}, {0, 0, 4845, 1455}, {{"BackColor", 0xE0E0E0}}},
    {"lblBuscar", 0, Label, {"Frame1"}, {60, 195, 960, 225}},
    {"txtBuscar", -1, TextBox, {"Frame1"}, {1110, 150, 3585, 285}, {{"TabIndex", 4}}},
    {"lblBuscar", 1, Label, {"Frame1"}, {60, 600, 960, 225}},
    // The combo boxes as wide as the text box: a field's name may be long ("Apellidos y nombre o
    // razón social").
    {"cboBuscar", 0, ComboBox, {"Frame1"}, {1110, 555, 3585, 315}, {{"Style", 2}, {"TabIndex", 5}}},
    {"lblBuscar", 2, Label, {"Frame1"}, {60, 1020, 960, 225}},
    {"cboBuscar", 1, ComboBox, {"Frame1"}, {1110, 975, 3585, 315}, {{"Style", 2}, {"TabIndex", 3}}},
    {"cmdBuscar", 0, CommandButton, {}, {4965, 165, 1530, 315}, {{"Default", true}, {"TabIndex", 0}}},
    {"cmdBuscar", 1, CommandButton, {}, {4965, 585, 1530, 315}, {{"TabIndex", 1}}},
    {"cmdBuscar", 2, CommandButton, {}, {4965, 1005, 1530, 315}, {{"TabIndex", 2}}},
};

// A step of a handler that shows its error and goes on.
template <class F>
void Paso(const char* lugar, F&& paso)
{
    // Whatever the step changed before it threw stays changed. Only std::exception is caught here.
    try {
        paso();
    } catch (const std::exception& e) {
        vb::MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\nen frmListaBuscar.") + QString::fromUtf8(lugar) +
                       QStringLiteral(".\r\n"),
                   vb::vbOKOnly | vb::vbCritical, QStringLiteral("Error"));
    }
}

} // namespace

const forms::ControlTable frmListaBuscar::Controles = kControles;
DEKOR_REGISTER_WINDOW(frmListaBuscar);

frmListaBuscar::frmListaBuscar() : Form(QStringLiteral("frmListaBuscar"))
{
    SetClientSize(6570, 1425);
    Build(Controles);
    On("txtBuscar_Change", &frmListaBuscar::txtBuscar_Change);
    On("txtBuscar_GotFocus", &frmListaBuscar::txtBuscar_GotFocus);
    On("cmdBuscar_Click", &frmListaBuscar::cmdBuscar_Click);
}

// The value is stored before the signal, so a directly connected slot already reads the new state.
// The signal goes out even when the state is unchanged, so a repeated search is announced again.
void frmListaBuscar::SetEstado(int p_Estado)
{
    m_Estado = p_Estado;
    emit EstadoCambiado();
}

void frmListaBuscar::Form_Load()
{
    SetEstado(kCargando);
    Paso("Form_Load",
         [&] { Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2 + 150); });
    Paso("Form_Load", [&] {
        SetCaption(ListText(105 + m_intIdioma));
        // m_intIdioma is an offset added to every text number: with 0 the first label takes text
        // 105, with 1000 it would take 1105.
        const int textos[] = {105, 106, 107};
        for (int i = 0; i < 3; ++i)
            CtlAs<forms::Label>(QStringLiteral("lblBuscar"), i).SetCaption(ListText(textos[i] + m_intIdioma));
        for (int i = 0; i < 3; ++i)
            CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), i).SetCaption(ListText(102 + i + m_intIdioma));
    });
    Paso("Form_Load", [&] {
        // A blank stored text leaves the box alone, so the buttons are set explicitly afterwards
        // instead of relying on a change event.
        if (!m_strTextoBusqueda.trimmed().isEmpty())
            CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).SetText(m_strTextoBusqueda);
        HabilitarBusqueda();
    });
    Paso("Form_Load", [&] {
        auto& campos = CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0);
        QString elegido;
        // Counts every entry of m_colCampos, also those left out of the combo box, because
        // m_intIndexCampo is a position in the collection. With columns A, B (width 0) and C,
        // index 2 means C, which is entry 1 of the combo box; hence the detour through the
        // heading.
        int i = 0;
        if (m_colCampos)
            for (const QVariant& v : *m_colCampos) {
                const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
                if (c && !c->strEtiqueta().trimmed().isEmpty() && c->lngAncho() > 0) {
                    campos.AddItem(c->strEtiqueta());
                    if (i == m_intIndexCampo)
                        elegido = c->strEtiqueta();
                }
                ++i;
            }
        if (campos.ListCount() > 0) {
            // Stays at the first entry when the stored position belongs to a column that is not
            // listed.
            int indice = 0;
            for (int k = 0; k < campos.ListCount(); ++k)
                if (!elegido.isEmpty() && campos.List(k) == elegido) {
                    indice = k;
                    break;
                }
            campos.SetListIndex(indice);
        }
    });
    Paso("Form_Load", [&] {
        auto& modos = CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 1);
        // The order matters: the list index, not the text number, is what cmdBuscar_Click stores
        // as the match mode.
        for (int numero : {118, 116, 117})
            modos.AddItem(ListText(numero + m_intIdioma));
        modos.SetListIndex(m_intIndexCoincidir >= 0 && m_intIndexCoincidir <= 2 ? m_intIndexCoincidir : 0);
    });
    SetEstado(kEsperando);
}

void frmListaBuscar::Form_Activate()
{
    Paso("Form_Activate", [&] { CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).SetFocus(); });
}

void frmListaBuscar::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // The close box is the close button.
    if (UnloadMode == forms::vbFormControlMenu)
        SetEstado(kCerrado);
}

void frmListaBuscar::HabilitarBusqueda()
{
    // Text made only of spaces counts as empty and disables both searches; closing stays possible.
    const bool hay = !CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Text().trimmed().isEmpty();
    Ctl(QStringLiteral("cmdBuscar"), 0).Set(QStringLiteral("Enabled"), hay);
    Ctl(QStringLiteral("cmdBuscar"), 1).Set(QStringLiteral("Enabled"), hay);
    Ctl(QStringLiteral("cmdBuscar"), 2).Set(QStringLiteral("Enabled"), true);
}

void frmListaBuscar::txtBuscar_Change()
{
    Paso("txtBuscar_Change", [&] { HabilitarBusqueda(); });
}

void frmListaBuscar::txtBuscar_GotFocus()
{
    // Selects the whole text, so that typing replaces the former search.
    Paso("txtBuscar_GotFocus", [&] {
        auto& t = CtlAs<forms::TextBox>(QStringLiteral("txtBuscar"));
        t.SetSelStart(0);
        t.SetSelLength(int(t.Text().size()));
    });
}

// The reverse of the lookup in Form_Load: it gives the zero-based position in the whole
// collection, skipped columns included. The first equal heading wins, and 0 is also the answer for
// an unknown heading or no collection.
int frmListaBuscar::intIndiceCampo(const QString& p_strEtiqueta) const
{
    int i = 0;
    if (m_colCampos)
        for (const QVariant& v : *m_colCampos) {
            const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
            if (c && c->strEtiqueta() == p_strEtiqueta)
                return i;
            ++i;
        }
    return 0;
}

void frmListaBuscar::cmdBuscar_Click(int Index)
{
    Paso("cmdBuscar_Click", [&] {
        // Closing only changes the state; the stored search values keep what the last search left
        // in them.
        if (Index == 2) {
            SetEstado(kCerrado);
            return;
        }
        // All three values are stored before SetEstado, since whoever reacts to the signal may
        // read them at once. The text is kept with its outer spaces.
        m_strTextoBusqueda = CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Text();
        m_intIndexCampo = intIndiceCampo(CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0).Text());
        m_intIndexCoincidir = CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 1).ListIndex();
        SetEstado(Index == 0 ? kBuscarPrimero : kBuscarSiguiente);
    });
}

} // namespace DEKOR_2012_ListaPaginada
