/*
 * Moves fields between the manager's colCampos and its colOrden through two lists. Each row
 * carries, as item data, the position of its field in the collection behind its list, and
 * cmd_Click works with those positions, not with the texts. Since a move shifts positions, both
 * lists are rebuilt from the collections after it.
 */
#include "DKLIB_DEZI/Formularios/F_ORDEN.h"

#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// The cmd indexes carry meaning for cmd_Click: 0 and 1 add to the order, 2 and 3 take out of it,
// and within each pair the second moves the whole list.
constexpr forms::ControlDef kControlesOrden[] = {
    {"Fra", -1, Frame, {}, {60, 0, 6345, 3675}, {{"Caption", ""}}},
    {"lbl", 0, Label, {"Fra"}, {180, 240, 2535, 255}, {{"Tag", "M_LISTA_DISP"}}},
    {"lbl", 1, Label, {"Fra"}, {3630, 240, 2535, 255}, {{"Tag", "M_LISTA_ORDEN"}}},
    {"lst", 0, ListBox, {"Fra"}, {180, 510, 2535, 3000}, {{"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {"Fra"}, {2925, 810, 495, 375}, {{"Caption", ">"}, {"TabIndex", 1}}},
    {"cmd", 1, CommandButton, {"Fra"}, {2925, 1290, 495, 375}, {{"Caption", ">>"}, {"TabIndex", 2}}},
    {"cmd", 2, CommandButton, {"Fra"}, {2925, 2130, 495, 375}, {{"Caption", "<"}, {"TabIndex", 3}}},
    {"cmd", 3, CommandButton, {"Fra"}, {2925, 2610, 495, 375}, {{"Caption", "<<"}, {"TabIndex", 4}}},
    {"lst", 1, ListBox, {"Fra"}, {3630, 510, 2535, 3000}, {{"TabIndex", 5}}},
    {"cmdSalir",
     -1,
     CommandButton,
     {},
     {5130, 3780, 1275, 405},
     {{"Tag", "M_SALIR"}, {"Cancel", true}, {"TabIndex", 6}}},
};

const vb::Componente& Comp()
{
    return DKLIB_DEZI::Componente();
}

} // namespace

const forms::ControlTable F_ORDEN::Controles = kControlesOrden;
DEKOR_REGISTER_WINDOW(F_ORDEN);

F_ORDEN::F_ORDEN() : Form(QStringLiteral("F_ORDEN"))
{
    SetClientSize(6465, 4290);
    Build(Controles);
    On("cmd_Click", &F_ORDEN::cmd_Click);
    On("cmdSalir_Click", &F_ORDEN::cmdSalir_Click);
}

F_ORDEN::~F_ORDEN() = default;

forms::Frame& F_ORDEN::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::ListBox& F_ORDEN::lst(int Index) const
{
    return CtlAs<forms::ListBox>(QStringLiteral("lst"), Index);
}
forms::Label& F_ORDEN::lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lbl"), Index);
}
forms::CommandButton& F_ORDEN::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}
forms::CommandButton& F_ORDEN::cmdSalir() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdSalir"));
}

void F_ORDEN::Form_Load()
{
    const vb::ErrorHandler titulo("Form Load");
    vb::Trap(Comp(), titulo,
             [&] { objGesPresentacion->objGestorMensajes->CargarMensajes(*this, QStringLiteral("M_FORM_ORDEN")); });
    vb::Trap(Comp(), titulo, [&] {
        CargarListaDisponibles();
        CargarListaOrden();
    });
    // Reset at each load, so a caller reusing the window learns only about the latest showing.
    booDatosModificados = false;
}

void F_ORDEN::CargarListaDisponibles()
{
    vb::IgnoreErrors([&] {
        lst(0).Clear();
        int i = 0;
        for (const QVariant& item : *objGesPresentacion->colCampos) {
            // Counts every field, also those not listed, because the item data must be the
            // position in colCampos: if only fields 2 and 5 qualify, rows 0 and 1 carry 2 and 5.
            ++i;
            const DKLIB_DEZI::CampoConsultaPtr campo = DKLIB_DEZI::clsCampoConsulta::De(item);
            if (campo && campo->booOrdenable && !booCampoEnOrden(campo->strNombre)) {
                lst(0).AddItem(campo->strDescripcion);
                lst(0).SetItemData(lst(0).NewIndex(), i);
            }
        }
    });
}

void F_ORDEN::CargarListaOrden()
{
    vb::IgnoreErrors([&] {
        lst(1).Clear();
        int i = 0;
        for (const QVariant& item : *objGesPresentacion->colOrden) {
            ++i;
            const DKLIB_DEZI::CampoConsultaPtr campo = DKLIB_DEZI::clsCampoConsulta::De(item);
            // An entry that yields no field still gets a blank row, so that it can be selected and
            // removed.
            lst(1).AddItem(campo ? campo->strDescripcion : QString());
            lst(1).SetItemData(lst(1).NewIndex(), i);
        }
    });
}

// Compares names exactly, upper and lower case included. Keeping ordered fields out of the left
// list also stops one from being added twice under the same key.
bool F_ORDEN::booCampoEnOrden(const QString& p_strNombre) const
{
    for (const QVariant& item : *objGesPresentacion->colOrden) {
        const DKLIB_DEZI::CampoConsultaPtr campo = DKLIB_DEZI::clsCampoConsulta::De(item);
        if (campo && campo->strNombre == p_strNombre)
            return true;
    }
    return false;
}

void F_ORDEN::cmd_Click(int Index)
{
    vb::IgnoreErrors([&] {
        forms::ListBox& origen = lst(Index <= 1 ? 0 : 1);
        // The positions are gathered before anything changes; with no row selected the list stays
        // empty and the click does nothing.
        QList<int> valores;
        if (Index == 0 || Index == 2) {
            if (origen.ListIndex() >= 0)
                valores << origen.ItemData(origen.ListIndex());
        } else {
            for (int i = 0; i < origen.ListCount(); ++i)
                valores << origen.ItemData(i);
        }
        const vb::CollectionPtr& orden = objGesPresentacion->colOrden;
        if (Index <= 1) {
            for (int posicion : valores) {
                const QVariant& item = objGesPresentacion->colCampos->Item(posicion);
                // Appends at the end, keyed by the field's name, so the order of the clicks is the
                // sort order.
                orden->Add(item, DKLIB_DEZI::clsCampoConsulta::De(item)->strNombre);
            }
        } else {
            // From the last to the first, so that the positions still to remove stay valid.
            for (int i = int(valores.size()) - 1; i >= 0; --i)
                orden->Remove(valores[i]);
        }
        if (!valores.isEmpty()) {
            booDatosModificados = true;
            CargarListaDisponibles();
            CargarListaOrden();
        }
    });
}

void F_ORDEN::cmdSalir_Click()
{
    Unload();
}

} // namespace DKLIB_DEZI_Formularios
