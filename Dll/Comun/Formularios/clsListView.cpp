/*
 * Fills, sorts, saves and prints a report-style list control. The column definitions include the
 * hidden columns while the control has headers for the visible ones alone, so a value's place in a
 * row and its place on screen can differ. Conectar has to bind the control first and the columns
 * have to exist before rows are added, because each value is matched to its definition by
 * position. Work is split into small steps whose run-time errors are either shown in a box or
 * passed over, so one failure seldom stops the rest. The widths set when adding columns or loading
 * the layout are remembered for the later fitting to the contents.
 */
#include "Comun/Formularios/clsListView.h"

#include "Comun/VUV_FINI.h"
#include "Comun/VUV_STR.h"
#include "forms/Application.h"
#include "forms/ListView.h"
#include "forms/Printer.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QObject>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

namespace Comun_Formularios {

namespace {

// The colour of a bold row of the older list: dark blue.
constexpr int32_t kAzulOscuro = 8388608;

void Caja(const vb::RuntimeError& e, const QString& titulo)
{
    vb::MsgBox(e.Description(), vb::vbOKOnly | vb::vbCritical, titulo);
}

// Runs a step and shows its failure in a box titled `titulo`; false when it failed.
template <class F>
bool Paso(const QString& titulo, F&& paso)
{
    // Only vb::RuntimeError is turned into a box and false; another exception type goes through to
    // the caller.
    try {
        paso();
        return true;
    } catch (const vb::RuntimeError& e) {
        Caja(e, titulo);
        return false;
    }
}

// The justification code of a column's cells from its header's alignment.
int16_t CodigoAlineacion(int alineacion)
{
    if (alineacion == forms::lvwColumnRight)
        return VUV_STR::kAlinDerecha;
    if (alineacion == forms::lvwColumnCenter)
        return VUV_STR::kAlinCentro;
    return VUV_STR::kAlinIzquierda;
}

} // namespace

clsListView::clsListView(Forma p_Forma) : m_forma(p_Forma) {}

clsListView::~clsListView()
{
    // The connected lambda holds this object's address while the connection belongs to the
    // control. If the control outlived this object, a click would otherwise call into a destroyed
    // one.
    QObject::disconnect(m_columnClick);
}

forms::ListView& clsListView::Control() const
{
    // The QPointer turns null when the control is destroyed, so a list never bound and one whose
    // control is gone both raise here, and the caller's Paso or IgnoreErrors deals with it.
    if (!m_control)
        vb::Raise(vb::errObjectRequired);
    return *m_control;
}

void clsListView::booPermitirOrdenar(bool p_booPermitirOrdenar)
{
    vb::IgnoreErrors([&] { Control().SetSorted(p_booPermitirOrdenar); });
}

void clsListView::Conectar(forms::ListView& p_Control, bool p_booInicializar, bool p_booPermitirOrdenar,
                           bool p_booMultiSelect)
{
    // Binding again first drops the old connection; otherwise clicks on the former control would
    // go on sorting the new one, and binding the same control twice would reverse the order twice
    // per click.
    QObject::disconnect(m_columnClick);
    m_control = &p_Control;
    m_columnClick = QObject::connect(&p_Control, &forms::ListView::ColumnClick, &p_Control,
                                     [this](forms::ColumnHeader* header) { ColumnClick(header); });
    if (p_booInicializar) {
        // Each property is set in a step of its own, so a failure shows its box and the remaining
        // properties are still set.
        const QString titulo = QStringLiteral("Conectar");
        Paso(titulo, [&] { p_Control.SetHideSelection(false); });
        Paso(titulo, [&] { p_Control.SetGridLines(true); });
        Paso(titulo, [&] { p_Control.SetMultiSelect(m_forma == Forma::Anterior || p_booMultiSelect); });
        Paso(titulo, [&] { p_Control.SetFullRowSelect(true); });
        Paso(titulo, [&] { p_Control.SetView(forms::lvwReport); });
        Paso(titulo, [&] { p_Control.SetSorted(p_booPermitirOrdenar); });
        Paso(titulo, [&] { p_Control.SetLabelEdit(forms::lvwManual); });
    }
    // A path set before Conectar is kept, and so is the one filled in by an earlier Conectar.
    // Otherwise a control named "lvwDatos" gets "lvwDatos.INI" in the application's folder.
    if (strFicheroConfiguracion.isEmpty())
        strFicheroConfiguracion = QDir(forms::App::Path()).filePath(p_Control.Name() + QStringLiteral(".INI"));
}

QString clsListView::strNuevaClaveColumna()
{
    // The counter only goes up, so a key is not given twice, even when adding its column failed.
    return QStringLiteral("K_") + QString::number(m_lngContadorColumnas++);
}

bool clsListView::booAgregarColumna(const QString& p_strTitulo, int32_t p_lngAncho, int32_t p_lngAlineacion,
                                    bool p_booVisible, int32_t p_lngIcono, const QString& p_strTag)
{
    const QString titulo = QStringLiteral("Agregar Columna");
    const QString clave = strNuevaClaveColumna();
    bool correcto = true;
    // A hidden column skips the header but still uses up a key and gets its definition below.
    if (p_booVisible) {
        correcto = Paso(titulo, [&] {
            forms::ColumnHeader* cabecera = Control().Columns().Add(clave, p_strTitulo);
            if (m_forma == Forma::Actual)
                cabecera->SetTag(p_strTag);
            // The first header is set to the left whatever alignment was asked for; -1 leaves a
            // header's alignment as the control made it.
            if (p_lngAlineacion != -1)
                cabecera->SetAlignment(cabecera->Index() == 1 ? forms::lvwColumnLeft : p_lngAlineacion);
            if (p_lngAncho != -1) {
                cabecera->SetWidth(p_lngAncho);
                // Marks the width as given, so AjustarColumnasAlContenido may widen this column
                // but not narrow it.
                m_anchosDados.insert(cabecera->Index());
            }
            if (p_lngIcono != 0)
                cabecera->SetIcon(p_lngIcono);
        });
    }
    // Runs even when the header step failed, so the definitions keep their count and the values of
    // later rows stay lined up with their columns.
    correcto &= Paso(titulo, [&] {
        auto definicion = vb::Collection::New();
        definicion->Add(p_strTitulo, QStringLiteral("TITULO"));
        definicion->Add(p_booVisible, QStringLiteral("VISIBLE"));
        definicion->Add(clave, QStringLiteral("KEY"));
        // Stored under the same key as the header, which is how OrdenarPorColumna gets from a
        // header back to its plain title.
        m_colColumnas->Add(QVariant::fromValue(definicion), clave);
    });
    return correcto;
}

bool clsListView::booAgregarFila(const vb::Collection& p_colFila, const QString& p_strkey, const QString& p_strIcono,
                                 bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico,
                                 int32_t p_lngForeColor)
{
    // A numeric text names a picture by its number, any other text by its key.
    QVariant icono;
    // "12" becomes picture number 12 and "abierto" stays a picture key; an empty text leaves the
    // variant null, which means no picture.
    if (!p_strIcono.isEmpty()) {
        if (vb::IsNumeric(p_strIcono))
            icono = int(vb::Val(p_strIcono));
        else
            icono = p_strIcono;
    }
    return booAgregarValores(p_colFila, p_strkey, icono, p_booBold, p_strTag, p_booDetectarFtoNumerico, p_lngForeColor);
}

bool clsListView::booAgregarFila(const vb::Collection& p_colFila, const QString& p_strKey, int32_t p_lngIcono,
                                 bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico)
{
    // A negative number becomes a null variant, the same "no picture" that the text overload
    // passes; the final -1 asks for no text colour.
    return booAgregarValores(p_colFila, p_strKey, p_lngIcono < 0 ? QVariant() : QVariant(p_lngIcono), p_booBold,
                             p_strTag, p_booDetectarFtoNumerico, -1);
}

bool clsListView::booAgregarValores(const vb::Collection& p_colFila, const QString& p_strKey, const QVariant& p_Icono,
                                    bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico,
                                    int32_t p_lngForeColor)
{
    const QString titulo = QStringLiteral("Agregar Fila");
    bool correcto = true;
    forms::ListItem* fila = nullptr;
    int visibles = 0;
    // i runs over every column, hidden ones included, while visibles counts those shown. With
    // columns visible, hidden, visible and the values A, B, C, the row's text is A and its first
    // cell is C.
    for (int i = 1; i <= p_colFila.Count(); ++i) {
        // Each value is a step of its own: a failure gives a box and the loop goes on. Once
        // correcto is false no more cells are added, though a row not yet created is still added
        // with its text alone.
        correcto &= Paso(titulo, [&] {
            QString valor = vb::CStr(p_colFila.Item(i));
            if (valor.isEmpty())
                valor = QStringLiteral(" ");
            if (!vb::CBool(m_colColumnas->ItemCollection(i)->Item(QStringLiteral("VISIBLE"))))
                return;
            // Val reads a leading number, so IsNumeric is needed as well to keep a text such as
            // "12 kg" as it is. A zero is not reformatted: "0" stays "0", whereas "7" gets two
            // decimals.
            if (p_booDetectarFtoNumerico && std::fabs(vb::Val(valor)) > 0 && vb::IsNumeric(valor))
                valor = vb::FormatNumber(vb::CDbl(valor), QStringLiteral("##,##0.00"));
            if (++visibles == 1) {
                fila = Control().Items().Add(-1, p_strKey, valor, p_Icono, p_Icono);
                // An earlier value of this row failed, so the row stays without tag, bold or
                // colour.
                if (!correcto)
                    return;
                fila->SetSelected(false);
                fila->SetTag(p_strTag);
                if (m_forma == Forma::Anterior) {
                    if (p_booBold) {
                        fila->SetBold(true);
                        fila->SetForeColor(kAzulOscuro);
                    }
                } else {
                    fila->SetBold(p_booBold);
                    if (p_lngForeColor != -1)
                        fila->SetForeColor(p_lngForeColor);
                }
            } else if (correcto && fila) {
                forms::ListSubItem* celda = fila->AddSubItem(valor);
                if (m_forma == Forma::Actual) {
                    // Cells copy the bold state and the colour in the current form alone; the
                    // older list leaves them plain.
                    celda->SetBold(fila->Bold());
                    if (p_lngForeColor != -1)
                        celda->SetForeColor(p_lngForeColor);
                }
            }
        });
    }
    return correcto;
}

void clsListView::AlineacionColumna(int32_t p_lngColumna, int32_t p_lngAlineacion)
{
    Paso(QStringLiteral("Alineacion Columna"),
         [&] { Control().Columns().Item(p_lngColumna)->SetAlignment(p_lngAlineacion); });
}

void clsListView::AnchoColumna(int32_t p_lngColumna, int32_t p_lngAncho)
{
    // This width is not recorded as given, so a later AjustarColumnasAlContenido may narrow the
    // column again.
    Paso(QStringLiteral("Ancho Columna"), [&] { Control().Columns().Item(p_lngColumna)->SetWidth(p_lngAncho); });
}

void clsListView::ColumnClick(forms::ColumnHeader* ColumnHeader)
{
    vb::IgnoreErrors([&] {
        if (ColumnHeader)
            OrdenarPorColumna(ColumnHeader->Position(), true);
    });
}

void clsListView::OrdenarPorColumna(int32_t p_lngColumna, bool p_booInvertirOrden)
{
    if (!m_control)
        return;
    forms::ListView& control = *m_control;
    vb::IgnoreErrors([&] {
        // Columns count from 1 and SortKey from 0, so column 3 is already the sort column when
        // SortKey is 2. Only then can the order be reversed.
        if (p_lngColumna == control.SortKey() + 1) {
            if (p_booInvertirOrden)
                control.SetSortOrder(control.SortOrder() == forms::lvwAscending ? forms::lvwDescending
                                                                                : forms::lvwAscending);
        } else {
            // A new sort column leaves the order alone: after a descending sort by column 1, a
            // click on column 2 sorts that one descending too.
            control.SetSortKey(p_lngColumna - 1);
        }
    });
    // The sort key and order above are set even with sorting off, but the titles then get no mark.
    if (!control.Sorted())
        return;
    const QString marca = control.SortOrder() == forms::lvwDescending ? QStringLiteral("-") : QStringLiteral("+");
    for (forms::ColumnHeader* cabecera : control.Columns().All()) {
        vb::IgnoreErrors([&] {
            // The title is rebuilt from the definition, not from the header's present text. That
            // way "Nombre +" becomes "Nombre -" instead of gathering marks, and the former sort
            // column loses its own.
            QString texto = m_colColumnas->ItemCollection(cabecera->Key())->ItemText(QStringLiteral("TITULO"));
            if (cabecera->Index() == p_lngColumna)
                texto += QStringLiteral(" ") + marca;
            cabecera->SetText(texto);
        });
    }
}

bool clsListView::booElementosSeleccionados(vb::Collection& p_colElementos)
{
    // Positions are added to whatever the collection already holds, in ascending order; after a
    // failure those found so far remain in it.
    return Paso(QStringLiteral("Elementos seleccionados"), [&] {
        auto& filas = Control().Items();
        const int total = filas.Count();
        for (int i = 1; i <= total; ++i)
            if (filas.Item(i)->Selected())
                p_colElementos.Add(i);
    });
}

bool clsListView::booElementosCheckeados(vb::Collection& p_colElementos)
{
    return Paso(QStringLiteral("Elementos booElementosCheckeados"), [&] {
        auto& filas = Control().Items();
        const int total = filas.Count();
        for (int i = 1; i <= total; ++i)
            if (filas.Item(i)->Checked())
                p_colElementos.Add(i);
    });
}

void clsListView::SeleccionarTodos()
{
    Paso(QStringLiteral("Seleccionar Todos"), [&] {
        for (forms::ListItem* fila : Control().Items().All())
            fila->SetSelected(true);
    });
}

void clsListView::Clear()
{
    vb::IgnoreErrors([&] { Control().Items().Clear(); });
}

void clsListView::AjustarColumnasAlContenido()
{
    vb::IgnoreErrors([&] {
        QTreeWidget* tree = Control().Tree();
        QHeaderView* cabecera = tree->header();
        // A cell keeps the style's margin on each side of its text, and its picture before it; the width
        // kept in twips may round a pixel or two away.
        const int margen = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 3;
        for (forms::ColumnHeader* columna : Control().Columns().All()) {
            // Header indexes count from 1 and the sections of the Qt header from 0.
            const int seccion = columna->Index() - 1;
            if (cabecera->isSectionHidden(seccion))
                continue;
            // A width given or remembered (maybe for the other language's texts) is kept where it
            // holds the heading and the cells; it widens where it would cut them.
            int ancho = cabecera->sectionSizeHint(seccion);
            // A given width is the lower limit. With a heading of 60 pixels, a widest cell of 80
            // and a given width of 100 the column stays at 100; without a given width it shrinks
            // to 80.
            if (m_anchosDados.contains(columna->Index()))
                ancho = std::max(ancho, cabecera->sectionSize(seccion));
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* fila = tree->topLevelItem(i);
                int celda = QFontMetrics(fila->font(seccion)).horizontalAdvance(fila->text(seccion)) + margen;
                // The picture adds its width, 16 pixels if the tree has no valid icon size, and
                // half the margin in whole pixels: with a margin of 9, a 16-pixel picture adds 20.
                if (!fila->icon(seccion).isNull())
                    celda += (tree->iconSize().isValid() ? tree->iconSize().width() : 16) + margen / 2;
                ancho = std::max(ancho, celda);
            }
            cabecera->resizeSection(seccion, ancho);
        }
    });
}

void clsListView::SeleccionarFila(int32_t p_lngFila)
{
    vb::IgnoreErrors([&] {
        forms::ListItem* fila = Control().Items().Item(int(p_lngFila));
        // Selects this row without deselecting the others itself, then scrolls it into view.
        fila->SetSelected(true);
        fila->EnsureVisible();
    });
}

void clsListView::SeleccionarFilaPorKey(const QString& p_strkey, bool p_booSeleccionarSiempreAlgo)
{
    // The key is looked up trimmed and in capitals, so " ab1 " is searched as "AB1". A blank key
    // skips the search and counts as not found.
    const QString clave = p_strkey.trimmed().toUpper();
    bool encontrada = false;
    vb::IgnoreErrors([&] {
        if (!clave.isEmpty() && Control().Items().Exists(clave)) {
            SeleccionarFila(Control().Items().Item(clave)->Index());
            encontrada = true;
        }
    });
    // The first row is the fallback for a blank or missing key, and for a look-up that failed; an
    // empty list selects nothing.
    if (p_booSeleccionarSiempreAlgo && !encontrada && m_control && lngElementos() >= 1)
        SeleccionarFila(1);
}

QString clsListView::strKeyElementoSeleccionado() const
{
    // Stays empty both when no row is current and when an error is passed over.
    QString clave;
    vb::IgnoreErrors([&] {
        if (forms::ListItem* fila = Control().SelectedItem())
            clave = fila->Key();
    });
    return clave;
}

int32_t clsListView::lngElementoSeleccionado()
{
    // The search runs from the first row down, so item 1 is the topmost selected row and not
    // necessarily the current one. A failure shows the box of booElementosSeleccionados.
    vb::Collection seleccionados;
    booElementosSeleccionados(seleccionados);
    return seleccionados.IsEmpty() ? 0 : seleccionados.Item(1).toInt();
}

int32_t clsListView::lngElementos() const
{
    int32_t total = 0;
    vb::IgnoreErrors([&] { total = Control().Items().Count(); });
    return total;
}

int32_t clsListView::lngSigSel_AlBorrar() const
{
    int32_t siguiente = 0;
    vb::IgnoreErrors([&] {
        const int32_t total = Control().Items().Count();
        const forms::ListItem* actual = Control().SelectedItem();
        if (total < 2 || !actual)
            return;
        const int32_t posicion = actual->Index();
        // Of five rows, row 2 gives 3 and row 5 gives 4. The number is a position before the
        // deletion, after which row 3 has moved up to 2.
        siguiente = posicion < total ? posicion + 1 : posicion - 1;
    });
    return siguiente;
}

QString clsListView::strSigKey_AlBorrar() const
{
    // Unlike the position, the key still names the same row once the current one has been deleted,
    // so it can be read before and passed to SeleccionarFilaPorKey afterwards.
    const int32_t fila = lngSigSel_AlBorrar();
    QString clave;
    vb::IgnoreErrors([&] {
        if (fila >= 1 && fila <= Control().Items().Count())
            clave = Control().Items().Item(int(fila))->Key();
    });
    return clave;
}

QString clsListView::strSeccionConfiguracion() const
{
    // With strNombre "Pedidos" the section is "Pedidos - Configuracion", and column 1 has "Pedidos
    // - Columna1". Lists with different names can thus share one INI file; changing strNombre
    // makes a saved layout no longer be found.
    return strNombre.isEmpty() ? QStringLiteral("Configuracion") : strNombre + QStringLiteral(" - Configuracion");
}

QString clsListView::strSeccionColumna(int32_t p_lngIndice) const
{
    const QString prefijo = strNombre.isEmpty() ? QString() : strNombre + QStringLiteral(" - ");
    return prefijo + QStringLiteral("Columna") + QString::number(p_lngIndice);
}

void clsListView::GuardarConfiguracion()
{
    // The other overload needs a variable it can write to; an empty one makes it use
    // strFicheroConfiguracion.
    QString fichero;
    GuardarConfiguracion(fichero);
}

void clsListView::GuardarConfiguracion(QString& p_strFichero)
{
    // The path is written back, so the caller learns which file was used.
    if (p_strFichero.isEmpty())
        p_strFichero = strFicheroConfiguracion;
    const QString fichero = p_strFichero;
    const QString seccion = strSeccionConfiguracion();
    if (m_forma == Forma::Actual) {
        vb::IgnoreErrors([&] {
            const bool ordenada = Control().Sorted();
            VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("Sorted"),
                                     ordenada ? QStringLiteral("S") : QStringLiteral("N"));
            // An unsorted list writes "N" and does not touch the key and order of an earlier save;
            // CargarConfiguracion reads those two only after an "S".
            if (ordenada) {
                VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("SortKey"),
                                         QString::number(Control().SortKey()));
                VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("SortOrder"),
                                         QString::number(Control().SortOrder()));
            }
        });
    }
    vb::IgnoreErrors([&] {
        VUV_FINI::GrabarValorINI(fichero, seccion, QStringLiteral("Columnas"),
                                 QString::number(Control().Columns().Count()));
    });
    vb::IgnoreErrors([&] {
        for (const forms::ColumnHeader* cabecera : Control().Columns().All())
            VUV_FINI::GrabarValorINI(fichero, strSeccionColumna(cabecera->Index()), QStringLiteral("Ancho"),
                                     vb::CStr(double(float(cabecera->Width()))));
    });
}

void clsListView::CargarConfiguracion()
{
    QString fichero;
    CargarConfiguracion(fichero);
}

void clsListView::CargarConfiguracion(QString& p_strFichero)
{
    if (p_strFichero.isEmpty())
        p_strFichero = strFicheroConfiguracion;
    const QString fichero = p_strFichero;
    // Without a control there is nothing to lay out, but the caller's path has already been filled
    // in.
    if (!m_control)
        return;
    forms::ListView& control = *m_control;
    const QFileInfo info(fichero);
    // A missing or empty file leaves the widths as they are.
    if (info.exists() && info.size() > 0) {
        for (forms::ColumnHeader* cabecera : control.Columns().All()) {
            vb::IgnoreErrors([&] {
                const double ancho = vb::Val(VUV_FINI::strLeerValorINI(fichero, strSeccionColumna(cabecera->Index()),
                                                                       QStringLiteral("Ancho"), QStringLiteral("0")));
                // A column with no entry reads as "0" and keeps its present width. Each column is
                // a step of its own, so one bad entry does not stop the others.
                if (ancho > 0) {
                    cabecera->SetWidth(ancho);
                    m_anchosDados.insert(cabecera->Index());
                }
            });
        }
    }
    if (m_forma == Forma::Anterior)
        return;
    const QString seccion = strSeccionConfiguracion();
    // The default "N" ends the load for a file without sort state; a sort already switched on is
    // not switched off.
    const QString ordenada = VUV_FINI::strLeerValorINI(fichero, seccion, QStringLiteral("Sorted"), QStringLiteral("N"));
    if (ordenada.trimmed().toUpper() != QLatin1String("S"))
        return;
    vb::IgnoreErrors([&] {
        // Sorting has to be on before OrdenarPorColumna runs, since that method returns without
        // marking the titles while the list is unsorted.
        if (!control.Sorted())
            control.SetSorted(true);
    });
    vb::IgnoreErrors([&] {
        const QString orden = VUV_FINI::strLeerValorINI(fichero, seccion, QStringLiteral("SortOrder"), QString());
        // Set before the column, so that the mark OrdenarPorColumna adds shows the loaded
        // direction. If the conversion raises an error, the present order stays.
        control.SetSortOrder(vb::CLng(QVariant(orden)));
    });
    vb::IgnoreErrors([&] {
        const QString clave = VUV_FINI::strLeerValorINI(fichero, seccion, QStringLiteral("SortKey"), QString());
        // SortKey is stored from 0 and columns count from 1, hence the + 1; a missing entry gives
        // column 1. The false matters when that column already is the sort column: reversing would
        // undo the order just loaded.
        OrdenarPorColumna(vb::CLng(vb::Val(clave) + 1), false);
    });
}

void clsListView::Imprimir(const QString& p_strTitulo, const vb::CollectionPtr& p_colAnchos, int32_t p_lngOrientacion,
                           const QString& p_strFont, int32_t p_lngTama, const vb::CollectionPtr& p_colTitulos,
                           const QString& p_strFichero)
{
    const QString titulo = QStringLiteral("Imprimir");
    const bool anterior = m_forma == Forma::Anterior;
    // Kept so that both ways out of the current form can put back the pointer the caller had.
    const int puntero = forms::Screen::MousePointer();
    if (!anterior)
        forms::Screen::SetMousePointer(forms::vbHourglass);
    bool correcto = true;

    // Widths in characters: the caller's, or the leading numbers of the headers' tags.
    vb::CollectionPtr anchos = p_colAnchos;
    if (!anchos) {
        anchos = vb::Collection::New();
        if (!anterior)
            correcto &= Paso(titulo, [&] {
                // A tag starting with 20 gives a width of 20 characters; a tag without a leading
                // number gives 0, which leaves the column out of the listing.
                for (const forms::ColumnHeader* cabecera : Control().Columns().All())
                    anchos->Add(vb::Val(cabecera->Tag()));
            });
    }

    // The older list always prints; the current one writes into the file when given one.
    const bool impresora = anterior || p_strFichero.isEmpty();
    QFile fichero;
    // The file is opened, and its former contents dropped, before a line is built, so a path that
    // can't be written is reported at once.
    if (!impresora) {
        fichero.setFileName(p_strFichero);
        if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            vb::MsgBox(QStringLiteral("No se puede crear el fichero '%1'.").arg(QDir::toNativeSeparators(p_strFichero)),
                       vb::vbOKOnly | vb::vbExclamation, titulo);
            correcto = false;
        }
    }
    // In the current form a failure up to here ends the listing before a line is output; the older
    // list goes on.
    if (!correcto && !anterior) {
        forms::Screen::SetMousePointer(puntero);
        return;
    }

    if (impresora) {
        Paso(titulo, [&] { forms::CurrentPrinter().SetOrientation(p_lngOrientacion); });
        if (!p_strFont.isEmpty())
            Paso(titulo, [&] { forms::CurrentPrinter().SetFontName(p_strFont); });
        if (p_lngTama > 0)
            Paso(titulo, [&] { forms::CurrentPrinter().SetFontSize(p_lngTama); });
    }
    // The lines below go through here, so the layout is the same for both outputs. Printing errors
    // are passed over, which spares the user a box per line. The file is opened without text
    // translation, so the line ending is written out in full.
    const auto ImprimirLinea = [&](const QString& linea) {
        if (impresora)
            vb::IgnoreErrors([&] { forms::CurrentPrinter().Print(linea); });
        else
            fichero.write(vb::CodePage::ToWindows1252(linea) + "\r\n");
    };
    // Bold applies to the printer alone; the file holds plain text.
    const auto negrita = [&](bool activa) {
        if (impresora)
            Paso(titulo, [&] { forms::CurrentPrinter().SetFontBold(activa); });
    };
    // Indexes are header indexes from 1. An index without a width raises an error, which the Paso
    // around each use reports.
    const auto ancho = [&](int indice) { return vb::CLng(vb::CDbl(anchos->Item(indice))); };
    const QString cinco(5, QLatin1Char(' '));

    QString cabecera = cinco;
    Paso(titulo, [&] {
        for (const forms::ColumnHeader* columna : Control().Columns().All()) {
            const int32_t n = ancho(columna->Index());
            if (n > 0)
                cabecera +=
                    VUV_STR::strJustificarTexto(columna->Text(), VUV_STR::kAlinIzquierda, n) + QStringLiteral(" ");
        }
    });
    cabecera += cinco;
    // Covers the heading line exactly. With widths 10 and 5 the heading text is 5 + 11 + 6 + 5 =
    // 27 characters, printed after 5 more spaces; the rule is 5 spaces and 27 dashes.
    const QString raya = cinco + QString(cabecera.size(), QLatin1Char('-'));

    // Date and time come from one reading, so they agree even around midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = ahora.toString(QStringLiteral("HH:mm:ss"));
    ImprimirLinea(raya);
    ImprimirLinea(QString());
    negrita(true);
    if (anterior) {
        ImprimirLinea(cinco + QStringLiteral("     Listado: ") + p_strTitulo);
        ImprimirLinea(cinco + QStringLiteral("     Fecha  : ") + fecha);
        ImprimirLinea(cinco + QStringLiteral("     Hora   : ") + hora);
    } else {
        // The caller's title lines are optional and printed in the current form alone, inside the
        // bold block.
        if (p_colTitulos)
            for (const QVariant& t : *p_colTitulos)
                ImprimirLinea(QString(10, QLatin1Char(' ')) + t.toString());
        ImprimirLinea(cinco + QStringLiteral("     Listado     : ") + p_strTitulo);
        ImprimirLinea(cinco + QStringLiteral("     Fecha       : ") + fecha);
        ImprimirLinea(cinco + QStringLiteral("     Hora        : ") + hora);
    }
    negrita(false);
    ImprimirLinea(QString());
    ImprimirLinea(raya);
    ImprimirLinea(cinco + cabecera);
    ImprimirLinea(raya);
    ImprimirLinea(QString());

    Paso(titulo, [&] {
        auto& columnas = Control().Columns();
        for (const forms::ListItem* fila : Control().Items().All()) {
            QString linea = cinco;
            // The inner step keeps a failure to its row: after the box, the line is printed with
            // the columns built so far and the next row follows. The outer step covers getting the
            // rows and columns themselves.
            Paso(titulo, [&] {
                if (const int32_t n = ancho(1); n > 0)
                    linea +=
                        VUV_STR::strJustificarTexto(fila->Text(), CodigoAlineacion(columnas.Item(1)->Alignment()), n) +
                        QStringLiteral(" ");
                // Cell j belongs to header j + 1, because the row's own text fills header 1. A row
                // with fewer cells than headers gives a shorter line.
                for (int j = 1; j <= fila->SubItemCount(); ++j)
                    if (const int32_t n = ancho(j + 1); n > 0)
                        linea += VUV_STR::strJustificarTexto(fila->SubItems(j),
                                                             CodigoAlineacion(columnas.Item(j + 1)->Alignment()), n) +
                                 QStringLiteral(" ");
            });
            // With the 5 spaces already in linea the text starts after 10, the same indent as the
            // headings, so the columns line up.
            ImprimirLinea(cinco + linea);
        }
    });
    ImprimirLinea(QString());
    ImprimirLinea(raya);

    // EndDoc closes the print job, and closing the file writes out what is still buffered.
    if (impresora)
        Paso(titulo, [&] { forms::CurrentPrinter().EndDoc(); });
    else
        fichero.close();
    if (!anterior)
        forms::Screen::SetMousePointer(puntero);
}

} // namespace Comun_Formularios
