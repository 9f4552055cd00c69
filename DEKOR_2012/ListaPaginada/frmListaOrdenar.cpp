/*
 * Lets the user compose a sort order by moving column headings from a left list of available
 * columns to a right list, where an icon gives each one its direction. Form_Load builds a
 * catalogue that ties headings to database fields and fills both lists, so the column definitions,
 * the orderable headings and any current order must be set before it. Buttons, drag and drop,
 * double click and the popup menu change only the lists. Accept translates the right list back
 * through the catalogue into m_Orden and sets m_booAceptar. The direction picked in the menu
 * reaches the other handlers through m_intTipoOrdenElegido.
 */
#include "ListaPaginada/frmListaOrdenar.h"

#include "ListaPaginada/PasoCallado.h"
#include "ListaPaginada/StringTable.h"
#include "ListaPaginada/clsControlLista.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/ImageList.h"
#include "forms/ListView.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

namespace DEKOR_2012_ListaPaginada {

namespace {

using namespace forms::kind;

// mnuOrden is not visible by itself and is opened as a popup by MenuDireccion. Its entry 1 is the
// separator, which is why the choices have the indexes 0 and 2.
constexpr forms::ControlDef kControles[] = {
    {"Fra", -1, Frame, {}, {0, 0, 6255, 3630}, {{"BackColor", 0xE0E0E0}}},
    {"lblOrdenar", 0, Label, {"Fra"}, {150, 165, 2685, 435}},
    {"lblOrdenar", 1, Label, {"Fra"}, {3390, 165, 2730, 435}},
    {"lvCampos",
     -1,
     ListView,
     {"Fra"},
     {150, 615, 2685, 2880},
     {{"View", 3},
      {"MultiSelect", true},
      {"HideSelection", false},
      {"LabelEdit", 1},
      {"OLEDragMode", 1},
      {"OLEDropMode", 1},
      {"TabIndex", 2}}},
    {"cmdOrden", 0, CommandButton, {"Fra"}, {2910, 1245, 405, 330}, {{"TabIndex", 3}}},
    {"cmdOrden", 1, CommandButton, {"Fra"}, {2910, 1650, 405, 330}, {{"TabIndex", 4}}},
    {"cmdOrden", 2, CommandButton, {"Fra"}, {2910, 2055, 405, 330}, {{"TabIndex", 5}}},
    {"cmdOrden", 3, CommandButton, {"Fra"}, {2910, 2460, 405, 330}, {{"TabIndex", 6}}},
    {"lvOrden",
     -1,
     ListView,
     {"Fra"},
     {3390, 615, 2730, 2880},
     {{"View", 3},
      {"MultiSelect", true},
      {"HideSelection", false},
      {"LabelEdit", 1},
      {"OLEDragMode", 1},
      {"OLEDropMode", 1},
      {"TabIndex", 7}}},
    {"cmdOrdenar", 0, CommandButton, {}, {6360, 120, 1155, 375}, {{"Default", true}, {"TabIndex", 0}}},
    {"cmdOrdenar", 1, CommandButton, {}, {6360, 555, 1155, 375}, {{"Cancel", true}, {"TabIndex", 1}}},
    {"mnuOrden", -1, Menu, {}, {}, {{"Caption", "mnuOrden"}, {"Visible", false}}},
    {"mnuAscDesc", 0, Menu, {"mnuOrden"}, {}, {{"Caption", "Ascendente"}}},
    {"mnuAscDesc", 1, Menu, {"mnuOrden"}, {}, {{"Caption", "-"}}},
    {"mnuAscDesc", 2, Menu, {"mnuOrden"}, {}, {{"Caption", "Descendente"}}},
    {"ImgLst", -1, ImageList, {}, {}},
};

// The item icons and the header marks, by their positions: 1 ascending, 2 descending, 3 header
// descending, 4 header ascending.
constexpr int kAscendente = 1;
constexpr int kDescendente = 2;
// The header marks have positions of their own, and in the opposite order to the item icons: here
// descending comes first.
constexpr int kCabeceraDescendente = 3;
constexpr int kCabeceraAscendente = 4;

void Caja(const std::exception& e, const char* titulo)
{
    vb::MsgBox(vb::ErrDescription(e), vb::vbOKOnly | vb::vbCritical, QString::fromUtf8(titulo));
}

// A step whose error is shown in a box of that title before going on; false when it failed.
template <class F>
bool Paso(const char* titulo, F&& paso)
{
    // The result lets cmdOrdenar_Click tell whether every step went well; most other callers
    // ignore it and simply go on.
    try {
        paso();
        return true;
    } catch (const std::exception& e) {
        Caja(e, titulo);
        return false;
    }
}

// Returns a separate list, so callers can add and remove rows while they go through it. A pointer
// in it should not be used once its row has been removed.
QList<forms::ListItem*> Seleccionados(forms::ListView& lv)
{
    QList<forms::ListItem*> s;
    for (forms::ListItem* item : lv.Items().All())
        if (item->Selected())
            s << item;
    return s;
}

} // namespace

const forms::ControlTable frmListaOrdenar::Controles = kControles;
DEKOR_REGISTER_WINDOW(frmListaOrdenar);

frmListaOrdenar::frmListaOrdenar() : Form(QStringLiteral("frmListaOrdenar"))
{
    SetClientSize(7575, 3630);
    Build(Controles);

    auto& imagenes = CtlAs<forms::ImageList>(QStringLiteral("ImgLst"));
    QStyle* estilo = QApplication::style();
    imagenes.SetImageSize(16, 16);
    // The order of these four calls must match the constants above, which count from 1: up, down,
    // down, up. Swapping two of them would show the wrong direction without changing the saved
    // order.
    imagenes.Add(estilo->standardIcon(QStyle::SP_ArrowUp).pixmap(16));
    imagenes.Add(estilo->standardIcon(QStyle::SP_ArrowDown).pixmap(16));
    imagenes.Add(estilo->standardIcon(QStyle::SP_ArrowDown).pixmap(16));
    imagenes.Add(estilo->standardIcon(QStyle::SP_ArrowUp).pixmap(16));
    // The arrows follow the cases of cmdOrden_Click: 0 moves all columns to the right, 1 the
    // selected ones to the right, 2 the selected ones to the left and 3 all to the left.
    const struct {
        int boton;
        QStyle::StandardPixmap dibujo;
    } dibujos[] = {{0, QStyle::SP_MediaSeekForward},
                   {1, QStyle::SP_ArrowRight},
                   {2, QStyle::SP_ArrowLeft},
                   {3, QStyle::SP_MediaSeekBackward}};
    for (const auto& d : dibujos)
        CtlAs<forms::CommandButton>(QStringLiteral("cmdOrden"), d.boton)
            .SetPicture(estilo->standardIcon(d.dibujo).pixmap(16));

    On("cmdOrdenar_Click", &frmListaOrdenar::cmdOrdenar_Click);
    On("cmdOrden_Click", &frmListaOrdenar::cmdOrden_Click);
    On("lvCampos_ColumnClick", &frmListaOrdenar::lvCampos_ColumnClick);
    On("lvOrden_DblClick", &frmListaOrdenar::lvOrden_DblClick);
    On("mnuAscDesc_Click", &frmListaOrdenar::mnuAscDesc_Click);
    connect(&lvCampos(), &forms::ListView::ItemClick, this, [this] { lvCampos_Click(); });
    connect(&lvOrden(), &forms::ListView::ItemClick, this, [this] { lvOrden_Click(); });
    connect(&lvCampos(), &forms::ListView::OLEDragDrop, this, &frmListaOrdenar::lvCampos_OLEDragDrop);
    connect(&lvOrden(), &forms::ListView::OLEDragDrop, this, &frmListaOrdenar::lvOrden_OLEDragDrop);
    // Qt delivers the mouse events of a scrolling view to its viewport, so the filter sits there
    // and not on the tree itself.
    lvOrden().Tree()->viewport()->installEventFilter(this);
}

frmListaOrdenar::~frmListaOrdenar() = default;

forms::ListView& frmListaOrdenar::lvCampos() const
{
    return CtlAs<forms::ListView>(QStringLiteral("lvCampos"));
}

forms::ListView& frmListaOrdenar::lvOrden() const
{
    return CtlAs<forms::ListView>(QStringLiteral("lvOrden"));
}

// The order of the steps matters: the lists get their columns and icons first, then the catalogue
// is built, and only then can the current order be translated into headings.
void frmListaOrdenar::Form_Load()
{
    Paso("Carga de Pantalla",
         [&] { Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2 + 150); });
    Paso("Carga de Pantalla", [&] {
        SetCaption(ListText(110 + m_intIdioma));
        CtlAs<forms::CommandButton>(QStringLiteral("cmdOrdenar"), 0).SetCaption(ListText(108 + m_intIdioma));
        CtlAs<forms::CommandButton>(QStringLiteral("cmdOrdenar"), 1).SetCaption(ListText(109 + m_intIdioma));
        CtlAs<forms::Label>(QStringLiteral("lblOrdenar"), 0).SetCaption(ListText(111 + m_intIdioma));
        CtlAs<forms::Label>(QStringLiteral("lblOrdenar"), 1).SetCaption(ListText(112 + m_intIdioma));
        CtlAs<forms::Menu>(QStringLiteral("mnuAscDesc"), 0).SetCaption(ListText(114 + m_intIdioma));
        CtlAs<forms::Menu>(QStringLiteral("mnuAscDesc"), 2).SetCaption(ListText(115 + m_intIdioma));
    });
    auto* imagenes = &CtlAs<forms::ImageList>(QStringLiteral("ImgLst"));
    Paso("Carga de Pantalla", [&] {
        forms::ListView& lv = lvCampos();
        lv.Columns().Add(QString(), ListText(113 + m_intIdioma), 4080);
        lv.SetView(forms::lvwReport);
        // The left list keeps itself sorted by heading, so rows that come back from the right need
        // no position. The header icon has to agree with the sort order set here, as
        // lvCampos_ColumnClick changes both together.
        lv.SetSortKey(0);
        lv.SetSortOrder(forms::lvwAscending);
        lv.SetSorted(true);
        lv.SetColumnHeaderIcons(imagenes);
        lv.Columns().Item(1)->SetIcon(kCabeceraAscendente);
    });
    Paso("Carga de Pantalla", [&] {
        forms::ListView& lv = lvOrden();
        lv.Columns().Add(QString(), ListText(113 + m_intIdioma), 4080);
        lv.SetView(forms::lvwReport);
        lv.SetSmallIcons(imagenes);
        // Must stay unsorted: the sequence of the rows is the sort priority that Accept writes.
        lv.SetSorted(false);
    });
    // The catalogue of the orderable columns; without a current order every one is available.
    if (m_colDefinicion)
        for (const QVariant& v : *m_colDefinicion)
            Paso("Carga de Pantalla", [&] {
                // Each column is a step of its own, so one that fails shows its box and the next
                // is still tried. A return inside the step only skips to the next column.
                const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
                if (!c)
                    return;
                const QString etiqueta = c->strEtiqueta();
                if (!booCampoOrdenable(etiqueta))
                    return;
                // With a current order the left list is left empty here, because it is filled at
                // the end with what the right list does not hold.
                if (!m_booOrdenEstablecido && !etiqueta.isEmpty())
                    lvCampos().Items().Add(-1, QString(), etiqueta);
                // An entry is a small collection with two named texts, the heading and the
                // database field. The lists show only headings, so this is the sole way back to
                // the field on Accept.
                vb::CollectionPtr entrada = vb::Collection::New();
                entrada->Add(etiqueta, QStringLiteral("DESCRIPCION"));
                entrada->Add(c->strOrigenDato(), QStringLiteral("CAMPO_BD"));
                m_colCatalogoCampos->Add(vb::ToVariant(entrada), etiqueta);
            });
    if (!m_booOrdenEstablecido)
        return;
    // The current order on the right, the other orderable columns on the left. An order field that is
    // no orderable column is not shown, and so leaves the order on Accept.
    if (m_Orden)
        for (const QVariant& v : *m_Orden)
            Paso("Carga de Pantalla", [&] {
                // An order entry names the database field, so the catalogue is searched by
                // CAMPO_BD and the first match supplies the heading. A field ordered "DESC"
                // appears with icon 2, one ordered "ASC" with icon 1, and any other type appears
                // without an icon.
                const vb::CollectionPtr entrada = vb::ToCollection(v);
                const QString campo = vb::CStr(entrada->Item(QStringLiteral("CAMPO")));
                const QString tipo = vb::CStr(entrada->Item(QStringLiteral("TIPO_ORDEN")));
                for (const QVariant& e : *m_colCatalogoCampos) {
                    const vb::CollectionPtr cat = vb::ToCollection(e);
                    if (vb::CStr(cat->Item(QStringLiteral("CAMPO_BD"))) != campo)
                        continue;
                    const QString etiqueta = vb::CStr(cat->Item(QStringLiteral("DESCRIPCION")));
                    if (!etiqueta.isEmpty()) {
                        const QVariant icono = tipo == QLatin1String("ASC")    ? QVariant(kAscendente)
                                               : tipo == QLatin1String("DESC") ? QVariant(kDescendente)
                                                                               : QVariant();
                        lvOrden().Items().Add(-1, QString(), etiqueta, QVariant(), icono);
                    }
                    break;
                }
            });
    // Has to run after the right list is filled, since it looks there to decide what is still
    // available.
    for (const QVariant& e : *m_colCatalogoCampos)
        Paso("Carga de Pantalla", [&] {
            const QString etiqueta = vb::CStr(vb::ToCollection(e)->Item(QStringLiteral("DESCRIPCION")));
            if (!etiqueta.isEmpty() && !lvOrden().FindItem(etiqueta, forms::lvwText, 1, forms::lvwPartial))
                lvCampos().Items().Add(-1, QString(), etiqueta);
        });
}

bool frmListaOrdenar::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, so the list is looked up only for mouse presses.
    if (event->type() == QEvent::MouseButtonPress && watched == lvOrden().Tree()->viewport()) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Translates Qt's values into the numbers lvOrden_MouseDown takes: left 1, right 2, any
        // other button 4. The modifiers are added up as bits, so Shift with Ctrl gives 1 + 2 = 3.
        const int boton = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
        const int mayus = ((m->modifiers() & Qt::ShiftModifier) ? 1 : 0) |
                          ((m->modifiers() & Qt::ControlModifier) ? 2 : 0) |
                          ((m->modifiers() & Qt::AltModifier) ? 4 : 0);
        // Called before the tree sees the press, so the handler finds the selection as it was
        // before the click.
        lvOrden_MouseDown(boton, mayus, float(forms::ToTwips(int(m->position().x()))),
                          float(forms::ToTwips(int(m->position().y()))));
        // The right button keeps the selection the menu acts on.
        if (boton == 2)
            return true;
    }
    // Left and other presses go on to the normal handling, which the tree needs for selecting and
    // dragging.
    return Form::eventFilter(watched, event);
}

// ---- Menu -------------------------------------------------------------------------------------------

void frmListaOrdenar::MenuDireccion()
{
    // Callers read m_intTipoOrdenElegido directly after this call, so they depend on the menu's
    // click having been handled by the time it returns.
    PopupMenu(CtlAs<forms::Menu>(QStringLiteral("mnuOrden")));
}

void frmListaOrdenar::mnuAscDesc_Click(int Index)
{
    Callado([&] {
        // Index 1, the separator, changes nothing. The values stored are icon positions, so they
        // can be given to the rows directly as their icon.
        if (Index == 0)
            m_intTipoOrdenElegido = kAscendente;
        else if (Index == 2)
            m_intTipoOrdenElegido = kDescendente;
    });
}

// ---- Buttons ----------------------------------------------------------------------------------------

void frmListaOrdenar::cmdOrden_Click(int Index)
{
    forms::ListItems& campos = lvCampos().Items();
    forms::ListItems& orden = lvOrden().Items();
    Callado([&] {
        switch (Index) {
        case 0:
            // An empty left list opens no menu, as there would be nothing to give a direction to.
            if (campos.Count() > 0)
                MenuDireccion();
            if (m_intTipoOrdenElegido > 0) {
                // The texts are read from the left rows, so all of them are copied before the list
                // is cleared.
                for (forms::ListItem* item : campos.All())
                    orden.Add(-1, QString(), item->Text(), QVariant(), m_intTipoOrdenElegido);
                campos.Clear();
            }
            break;
        case 1:
            // Without a selected row the case ends before any menu opens.
            if (campos.Count() > 0 && booHaySeleccion(campos))
                MenuDireccion();
            else
                break;
            if (m_intTipoOrdenElegido > 0)
                for (forms::ListItem* item : Seleccionados(lvCampos())) {
                    orden.Add(-1, QString(), item->Text(), QVariant(), m_intTipoOrdenElegido);
                    // The index is asked for at the moment of removal because each removal shifts
                    // the rows below: of selected rows 2 and 3, the second is at 2 once the first
                    // is gone. The text has to be read before this line.
                    campos.Remove(item->Index());
                }
            break;
        case 2:
            if (orden.Count() > 0 && booHaySeleccion(orden))
                for (forms::ListItem* item : Seleccionados(lvOrden())) {
                    // Only the heading goes back, so the direction is lost and must be chosen
                    // again if the column returns to the order.
                    campos.Add(-1, QString(), item->Text());
                    orden.Remove(item->Index());
                }
            break;
        case 3:
            if (orden.Count() > 0) {
                for (forms::ListItem* item : orden.All())
                    campos.Add(-1, QString(), item->Text());
                orden.Clear();
            }
            break;
        default:
            break;
        }
    });
    Callado([&] {
        // Comes after every case, including those that moved nothing, so that no row is left
        // selected in either list.
        EliminarSeleccion(campos);
        EliminarSeleccion(orden);
    });
}

void frmListaOrdenar::cmdOrdenar_Click(int Index)
{
    // Any button other than Accept closes the window without touching m_Orden or m_booAceptar.
    if (Index != 0) {
        Unload();
        return;
    }
    forms::DoEvents();
    // Stays false until the whole order has been written, so an attempt that stops halfway does
    // not count as accepted.
    m_booAceptar = false;
    bool bien = Paso("Acción", [&] {
        // The existing collection is emptied instead of being replaced, so m_Orden goes on
        // pointing to the same object. Positions count from 1, and removing the first entry until
        // none is left avoids tracking shifted indexes.
        if (m_booOrdenEstablecido)
            while (m_Orden->Count() > 0)
                m_Orden->Remove(1);
    });
    QString tipo;
    bool fallo = false;
    // The rows are written from first to last, which makes the top row the first sort field. Paso
    // stands to the left of && on purpose: with bien first, one failed row would keep all later
    // rows from being tried.
    for (forms::ListItem* item : lvOrden().Items().All())
        bien = Paso("Acción",
                    [&] {
                        // Finds the catalogue entry by its heading and turns the row's icon into
                        // the order type. A row "Fecha" with icon 2 whose catalogue field is
                        // "F_ALTA" is entered in m_Orden as "F_ALTA" with "DESC".
                        for (const QVariant& e : *m_colCatalogoCampos) {
                            const vb::CollectionPtr cat = vb::ToCollection(e);
                            if (vb::CStr(cat->Item(QStringLiteral("DESCRIPCION"))) != item->Text())
                                continue;
                            const int icono = item->SmallIcon().toInt();
                            if (icono == kAscendente)
                                tipo = QStringLiteral("ASC");
                            else if (icono == kDescendente)
                                tipo = QStringLiteral("DESC");
                            clsControlLista entrada;
                            // Without an order to fill its own box has told why.
                            if (!entrada.booEstablecerOrden(vb::CStr(cat->Item(QStringLiteral("CAMPO_BD"))), m_Orden,
                                                            tipo))
                                fallo = true;
                        }
                    }) &&
               bien;
    // After any error the window stays open with the lists as they are, so the user can try again
    // or cancel.
    if (!bien || fallo)
        return;
    // Set before Unload, so that code run by the closing of the window already sees the result.
    m_booAceptar = true;
    Unload();
}

// ---- Lists ------------------------------------------------------------------------------------------

void frmListaOrdenar::lvCampos_Click()
{
    // Only one list holds a selection at a time: a click on the left clears the right, and
    // lvOrden_Click does the reverse.
    Callado([&] {
        if (booHaySeleccion(lvOrden().Items()))
            EliminarSeleccion(lvOrden().Items());
    });
}

void frmListaOrdenar::lvOrden_Click()
{
    Callado([&] {
        if (booHaySeleccion(lvCampos().Items()))
            EliminarSeleccion(lvCampos().Items());
    });
}

void frmListaOrdenar::lvCampos_ColumnClick(forms::ColumnHeader* ColumnHeader)
{
    Callado([&] {
        forms::ListView& lv = lvCampos();
        // Order and icon change in the same branch so that the header mark shows the actual
        // sorting. This affects only how the left list is displayed, not the order being composed.
        if (lv.SortOrder() == forms::lvwAscending) {
            lv.SetSortOrder(forms::lvwDescending);
            ColumnHeader->SetIcon(kCabeceraDescendente);
        } else {
            lv.SetSortOrder(forms::lvwAscending);
            ColumnHeader->SetIcon(kCabeceraAscendente);
        }
    });
}

void frmListaOrdenar::lvOrden_DblClick()
{
    Callado([&] {
        for (forms::ListItem* item : Seleccionados(lvOrden())) {
            // A row without an icon gives 0 here and is left as it is; the others swap 1 and 2.
            const int icono = item->SmallIcon().toInt();
            if (icono == kAscendente)
                item->SetSmallIcon(kDescendente);
            else if (icono == kDescendente)
                item->SetSmallIcon(kAscendente);
        }
    });
}

void frmListaOrdenar::lvOrden_MouseDown(int Button, int Shift, float x, float y)
{
    (void)Shift;
    (void)x;
    (void)y;
    Callado([&] {
        // Only a right press over an existing selection goes on. eventFilter keeps that press from
        // the tree, so right-clicking an unselected row does not select it: the menu acts on the
        // rows selected before.
        if (Button != 2 || !booHaySeleccion(lvOrden().Items()))
            return;
        MenuDireccion();
        // One choice applies to every selected row, whatever direction each had before.
        if (m_intTipoOrdenElegido == kAscendente || m_intTipoOrdenElegido == kDescendente)
            for (forms::ListItem* item : Seleccionados(lvOrden()))
                item->SetSmallIcon(m_intTipoOrdenElegido);
    });
}

void frmListaOrdenar::lvCampos_OLEDragDrop(const QString& Data, int& Effect, int Button, int Shift, float x, float y)
{
    (void)Effect;
    (void)Button;
    (void)Shift;
    (void)x;
    (void)y;
    Callado([&] {
        // A drop brings only the text of the dragged row, so the row itself has to be looked up in
        // the right list. Text not found there is ignored.
        forms::ListItem* item = lvOrden().FindItem(Data, forms::lvwText, 1, forms::lvwPartial);
        if (!item)
            return;
        // The direction icon is not carried over, just as with the buttons that move columns to
        // the left.
        lvCampos().Items().Add(-1, QString(), Data);
        lvOrden().Items().Remove(item->Index());
    });
}

void frmListaOrdenar::lvOrden_OLEDragDrop(const QString& Data, int& Effect, int Button, int Shift, float x, float y)
{
    (void)Effect;
    (void)Button;
    (void)Shift;
    Callado([&] {
        forms::ListView& orden = lvOrden();
        // The right list is searched first: a hit there means its own row is being moved, and the
        // left list is then not consulted. Dropping such a row where there is no other row under
        // the pointer leaves the order unchanged.
        if (forms::ListItem* item = orden.FindItem(Data, forms::lvwText, 1, forms::lvwPartial)) {
            // A rearrangement of the order: the item goes to the place of the item under the drop point.
            if (forms::ListItem* destino = orden.HitTest(int(x), int(y)))
                ReordenarLista(item->Index(), destino->Index(), orden);
            return;
        }
        if (forms::ListItem* item = lvCampos().FindItem(Data, forms::lvwText, 1, forms::lvwPartial)) {
            // A column dragged in from the left starts as ascending without opening the menu; a
            // double click or the right button changes it afterwards.
            orden.Items().Add(-1, QString(), Data, QVariant(), kAscendente);
            lvCampos().Items().Remove(item->Index());
        }
    });
}

// ---- Private procedures -----------------------------------------------------------------------------

bool frmListaOrdenar::booCampoOrdenable(const QString& p_strEtiqueta) const
{
    // The heading must match exactly, including upper and lower case. Without a list of orderable
    // columns, or after an error, the answer is no, and Form_Load then leaves the column out of
    // both lists.
    bool ordenable = false;
    Paso("Campo Ordenable", [&] {
        if (m_CamposOrdenables)
            for (const QVariant& v : *m_CamposOrdenables)
                if (vb::CStr(v) == p_strEtiqueta) {
                    ordenable = true;
                    return;
                }
    });
    return ordenable;
}

bool frmListaOrdenar::booHaySeleccion(forms::ListItems& p_Items) const
{
    bool hay = false;
    Paso("Hay Seleccion", [&] {
        // Stops at the first selected row. The return leaves only the step, so the result travels
        // in hay, which stays false if the step fails.
        for (forms::ListItem* item : p_Items.All())
            if (item->Selected()) {
                hay = true;
                return;
            }
    });
    return hay;
}

void frmListaOrdenar::EliminarSeleccion(forms::ListItems& p_Items) const
{
    Paso("Eliminar Seleccion", [&] {
        // Only selection marks change and no row is removed, so the items can be visited directly.
        for (forms::ListItem* item : p_Items.All())
            if (item->Selected())
                item->SetSelected(false);
    });
}

// Moves a row by rebuilding the list from copies. Both positions count from 1, and the row ends up
// at the destination position: in A, B, C, D, moving 1 to 3 gives B, C, A, D, and moving 4 to 2
// gives A, D, B, C.
void frmListaOrdenar::ReordenarLista(int p_intOrigen, int p_intDestino, forms::ListView& p_lv) const
{
    Paso("Reordenar Lista", [&] {
        struct Elemento {
            QString texto;
            QVariant icono;
        };
        QList<Elemento> elementos;
        // Text and icon are copied by value because the rows themselves are about to be cleared.
        // Anything else a row should keep must be added to Elemento; the selection, for one, is
        // not carried over.
        for (forms::ListItem* item : p_lv.Items().All())
            elementos.append({item->Text(), item->SmallIcon()});
        // Checked before Clear, so a position outside the list leaves it untouched instead of
        // emptied.
        if (p_intOrigen < 1 || p_intOrigen > elementos.size() || p_intDestino < 1 || p_intDestino > elementos.size())
            return;
        // The list of copies counts from 0, hence the subtraction on both positions.
        elementos.move(p_intOrigen - 1, p_intDestino - 1);
        p_lv.Items().Clear();
        for (const Elemento& e : elementos)
            p_lv.Items().Add(-1, QString(), e.texto, QVariant(), e.icono);
    });
}

} // namespace DEKOR_2012_ListaPaginada
