/*
 * Runs a modal pick over a code list, from filling the grid to handing back the chosen code and
 * description. Form_Load reads the variables the caller set, fills and measures the rows, then
 * sizes the window around them; after that, grid, option and button events move the selection,
 * sort or close. Two flags keep the window from reacting to itself: m_cargando silences the sort
 * options during loading, and m_ajustando silences selection events while code moves the
 * selection. A derived window supplies the control table and may add a panel through two hooks.
 */
#include "DKLIB_GPAN/PickListWindow.h"

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/QtMessageService.h"
#include "vb/ErrorTrap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMainWindow>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace DKLIB_GPAN {

namespace {

constexpr int kAnchoCodigo = 1000;
constexpr int kAnchoMinimoDescripcion = 3500;
constexpr qint64 kFondoLista = 0x00E0E0E0; // light grey, &H00BBGGRR

// The room a grid's cell keeps beside its text: the style's margin on each side and the grid line.
int intMargenCelda(const forms::FlexGrid& p_Grid)
{
    const QWidget* w = p_Grid.Widget();
    // With a style margin of 2 pixels this is 2 * (2 + 1) + 1 = 7 pixels, or 105 twips at 15 to
    // the pixel.
    return forms::ToTwips(2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1) + 1);
}

} // namespace

PickListWindow::PickListWindow(const QString& p_strNombre, const vb::Componente& p_Componente,
                               forms::ControlTable p_Tabla, int p_intAncho, int p_intAlto)
    : Form(p_strNombre), m_componente(p_Componente), m_manejador(p_Componente)
{
    SetCaption(QStringLiteral(" Ostelmark"));
    SetClientSize(p_intAncho, p_intAlto);
    Build(p_Tabla);
    if (QMainWindow* w = Window())
        w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
    if (QWidget* cliente = Client()) {
        QPalette paleta = cliente->palette();
        paleta.setColor(QPalette::Window, forms::ColorFromVB(kFondoLista));
        cliente->setPalette(paleta);
        cliente->setAutoFillBackground(true);
    }
    On("opt_Click", &PickListWindow::opt_Click);
    On("grdLista_SelChange", &PickListWindow::grdLista_SelChange);
    On("grdLista_Click", &PickListWindow::grdLista_Click);
    On("grdLista_KeyDown", &PickListWindow::grdLista_KeyDown);
    On("grdLista_KeyPress", &PickListWindow::grdLista_KeyPress);
    On("grdLista_DblClick", &PickListWindow::grdLista_DblClick);
    On("cmdAceptar_Click", &PickListWindow::cmdAceptar_Click);
    On("cmdCancelar_Click", &PickListWindow::cmdCancelar_Click);
}

forms::FlexGrid& PickListWindow::grdLista() const
{
    return CtlAs<forms::FlexGrid>(QStringLiteral("grdLista"));
}
forms::OptionButton& PickListWindow::opt(int p_intIndice) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("opt"), p_intIndice);
}
forms::CommandButton& PickListWindow::cmdAceptar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdAceptar"));
}
forms::CommandButton& PickListWindow::cmdCancelar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdCancelar"));
}
forms::PictureBox& PickListWindow::picMedida() const
{
    return CtlAs<forms::PictureBox>(QStringLiteral("picMedida"));
}

void PickListWindow::Form_Load()
{
    // Every step reports its own failure and opening goes on with the next.
    const vb::ErrorHandler load(QStringLiteral("Load"));
    auto paso = [&](auto&& accion) { vb::Trap(m_componente, load, accion); };
    m_cargando = true;
    const bool euskera = strIdioma == QLatin1String("E");
    m_strCampoDescripcion = euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");

    // CargarFilas measures the descriptions in picMedida, so it must have the grid's font name
    // before the rows load.
    paso([&] { picMedida().Set(QStringLiteral("FontName"), grdLista().Get(QStringLiteral("FontName"))); });
    paso([&] { SetCaption(QStringLiteral(" ") + strTitulo); });
    paso([&] {
        cmdAceptar().SetCaption(euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        cmdCancelar().SetCaption(forms::CancelButtonCaption(euskera));
    });
    paso([&] {
        const QString defecto1 =
            euskera ? QStringLiteral("Ordenatu kodearen arabera") : QStringLiteral("Ordenar por código");
        // A caption of blanks counts as missing, but one with text is shown untrimmed.
        opt(0).SetCaption(strDescripcionOption1.trimmed().isEmpty() ? defecto1 : strDescripcionOption1);
    });
    paso([&] {
        const QString defecto2 =
            euskera ? QStringLiteral("Ordenatu deskripzioaren arabera") : QStringLiteral("Ordenar por descripción");
        opt(1).SetCaption(strDescripcionOption2.trimmed().isEmpty() ? defecto2 : strDescripcionOption2);
    });
    paso([&] {
        auto& g = grdLista();
        // Set before the rows load, because CargarFilas compares each description with the current
        // width of column 1.
        g.SetColWidth(0, kAnchoCodigo);
        g.SetColAlignment(0, forms::flexAlignCenterTop);
        g.SetColWidth(1, kAnchoMinimoDescripcion);
        g.SetColAlignment(1, forms::flexAlignLeftTop);
        g.SetWordWrap(true);
    });
    // Not wrapped in a step, since it traps each entry by itself: a bad entry is reported and the
    // next is still tried.
    CargarFilas();
    paso([&] {
        // New rows go in above the empty one, so 3 entries make 4 rows and row 3 is removed. With
        // no entries the empty row stays, in a disabled grid.
        if (Lista.Count() > 0) {
            // The designed empty row, now the last.
            grdLista().RemoveItem(grdLista().Rows() - 1);
        } else {
            cmdAceptar().SetEnabled(false);
            grdLista().SetEnabled(false);
        }
    });
    paso([&] { grdLista().Refresh(); });
    paso([&] {
        opt(0).SetVisible(booOrdenable);
        opt(1).SetVisible(booOrdenable);
        opt(0).SetValue(true); // chosen, not sorted: the rows keep the list's order
    });
    paso([&] { SeleccionarFilaCompleta(0); });
    paso([&] {
        // Registered at the designed size, before the width and height change below; Form_Resize
        // leaves the layout to this manager.
        m_manejador.InicializarFormularioNormal(*this);
        m_manejador.AsignarControlAdaptable(grdLista(), true, true, false, false, 1, 1);
        for (int i = 0; i < 2; ++i)
            m_manejador.AsignarControlAdaptable(opt(i), false, false, false, true, 1, 1);
        m_manejador.AsignarControlAdaptable(cmdAceptar(), false, false, true, true, 1, 1);
        m_manejador.AsignarControlAdaptable(cmdCancelar(), false, false, true, true, 1, 1);
        RegistrarPanel(m_manejador);
    });
    paso([&] {
        if (lngAncho != 0)
            SetWidth(lngAncho);
        if (lngAlto != 0)
            SetHeight(lngAlto);
    });
    paso([&] {
        // The grid shows its columns whole, without a scroll bar across, as far as the screen allows:
        // the window grows by what they lack.
        const auto* v = qobject_cast<const QTableView*>(grdLista().Widget());
        if (!v)
            return;
        // Columns of 400 pixels, a 17 pixel scroll bar and a 1 pixel frame need 419; a grid 353
        // wide lacks 66, or 990 twips at 15 to the pixel. The bar is counted even when it is not
        // showing.
        const int falta = v->horizontalHeader()->length() + v->verticalScrollBar()->sizeHint().width() +
                          2 * v->frameWidth() - v->width();
        if (falta > 0)
            SetWidth(std::min(Width() + forms::ToTwips(falta), forms::Screen::Width()));
    });
    paso([&] { Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2); });
    paso([&] { ActualizarPanel(); });
    // Last, since the wrapping depends on the column width that the steps above settled.
    paso([&] { AjustarAltosFilas(); });
    m_cargando = false;
}

void PickListWindow::CargarFilas()
{
    const vb::ErrorHandler load(QStringLiteral("Load"));
    for (int i = 1; i <= Lista.Count(); ++i)
        vb::Trap(m_componente, load, [&] {
            const vb::CollectionPtr entrada = Lista.ItemCollection(i);
            if (!entrada)
                vb::Raise(vb::errObjectRequired);
            const QString descripcion = entrada->ItemText(m_strCampoDescripcion);
            auto& g = grdLista();
            // The tab separates the two columns. Entry 1 goes into row 0 and entry 2 into row 1,
            // each pushing the designed empty row down.
            g.AddItem(entrada->ItemText(QStringLiteral("CODIGO")) + QLatin1Char('\t') + descripcion, i - 1);
            // Measured in capitals, usually the wider form, and rounded up. The column only grows:
            // text and margin of 4305 twips widen it from 3500, and a later 3900 leaves it at
            // 4305.
            const int ancho =
                int(std::ceil(picMedida().TextWidth(descripcion.trimmed().toUpper()))) + intMargenCelda(g);
            if (ancho > g.ColWidth(1))
                g.SetColWidth(1, ancho);
        });
}

void PickListWindow::AjustarAltosFilas()
{
    // The column may be narrower than its widest description (a screen too narrow for it, a width the
    // window kept from an earlier time): a description then wraps, and its row grows to show it whole.
    auto& g = grdLista();
    const QWidget* w = g.Widget();
    const QFontMetrics medida(w->font());
    const int ancho = std::max(1, forms::ToPixels(g.ColWidth(1) - intMargenCelda(g)));
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
        // The result is the height of the wrapped text in pixels, not a number of lines; the
        // 100000 merely leaves room to wrap.
        const int lineas =
            medida.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, g.TextMatrix(fila, 1)).height();
        // Text 26 pixels high with a style margin of 1 gives 26 + 2 * (1 + 1) = 30 pixels, 450
        // twips at 15 to the pixel. A row is raised to this but not lowered.
        const int alto = forms::ToTwips(lineas + 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, w) + 1));
        if (alto > g.RowHeight(fila))
            g.SetRowHeight(fila, alto);
    }
}

void PickListWindow::SeleccionarFilaCompleta(int p_intFila)
{
    // Keeps grdLista_SelChange from calling back into this method. The flag is lowered outside the
    // guard, so a failed move still ends with events heard again.
    m_ajustando = true;
    vb::IgnoreErrors([&] {
        auto& g = grdLista();
        g.SetRow(p_intFila);
        g.SetCol(0);
        g.SetColSel(g.Cols() - 1);
    });
    m_ajustando = false;
}

void PickListWindow::Form_Resize()
{
    m_manejador.Resize(*this);
}

void PickListWindow::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_manejador.GuardarControlesConMemoria(*this);
}

void PickListWindow::opt_Click(int Index)
{
    if (m_cargando)
        return;
    vb::IgnoreErrors([&] {
        auto& g = grdLista();
        m_ajustando = true;
        g.SetCol(Index); // the sort column; Row equals RowSel, so every row is sorted
        m_ajustando = false;
        g.Sort(forms::flexSortGenericAscending);
        // The former selection is given up for the first sorted row. That move is silent, so the
        // panel is refreshed by hand below.
        SeleccionarFilaCompleta(0);
        g.Refresh();
    });
    ActualizarPanel();
}

void PickListWindow::grdLista_SelChange()
{
    if (m_ajustando)
        return;
    // A range dragged over several rows shrinks to the row where it ended.
    vb::IgnoreErrors([&] { SeleccionarFilaCompleta(grdLista().RowSel()); });
    ActualizarPanel();
}

void PickListWindow::grdLista_Click()
{
    ActualizarPanel();
}

void PickListWindow::grdLista_KeyDown(int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    ActualizarPanel();
}

void PickListWindow::grdLista_KeyPress(int& KeyAscii)
{
    // The characters typed within the system's interval of one search make one text, as in a list box;
    // a blank only goes on with one.
    const QChar tecla{char16_t(KeyAscii)};
    const bool sigue = m_tecleo.isValid() && m_tecleo.elapsed() <= QApplication::keyboardInputInterval();
    // Other keys leave with KeyAscii untouched, so Enter and Esc are not swallowed here. A blank
    // that would start a search is passed over too.
    if (!tecla.isLetterOrNumber() && !(tecla == QLatin1Char(' ') && sigue))
        return;
    KeyAscii = 0;
    if (!sigue)
        m_strTecleado.clear();
    m_tecleo.start();
    m_strTecleado += tecla;
    vb::IgnoreErrors([&] {
        // The first row whose description, else whose code, begins with it; none: the row stays.
        auto& g = grdLista();
        // Every description is tried before any code: 1 and 2 typed quickly look for 12 in column
        // 1 of all rows and only then in column 0. The return leaves just the lambda, so the panel
        // is still refreshed.
        for (int col : {1, 0})
            for (int fila = g.FixedRows(); fila < g.Rows(); ++fila)
                if (g.TextMatrix(fila, col).trimmed().startsWith(m_strTecleado, Qt::CaseInsensitive)) {
                    SeleccionarFilaCompleta(fila);
                    return;
                }
    });
    ActualizarPanel();
}

void PickListWindow::grdLista_DblClick()
{
    Aceptar();
}

void PickListWindow::cmdAceptar_Click()
{
    Aceptar();
}

void PickListWindow::cmdCancelar_Click()
{
    Cancelar();
}

void PickListWindow::Aceptar()
{
    vb::IgnoreErrors([&] {
        const auto& g = grdLista();
        strCodigo = g.TextMatrix(g.Row(), 0);
        strDescripcion = g.TextMatrix(g.Row(), 1);
        // Set after both texts are read, so a failed read does not raise it; the window closes in
        // either case.
        booAceptar = true;
    });
    vb::IgnoreErrors([&] { Unload(); });
}

void PickListWindow::Cancelar()
{
    // Closing from the title bar does not run this method, and booAceptar then keeps the value it
    // had, false from the start.
    booAceptar = false;
    strCodigo.clear();
    strDescripcion.clear();
    vb::IgnoreErrors([&] { Unload(); });
}

} // namespace DKLIB_GPAN
