/*
 * Shows the rows of a database query page by page in a list view, with paging, search, sorting and
 * printing. ConfigurarLista comes before CargarDatos: it reads the column definition on which the
 * query, the cell formats, the keys and the printout rest. CargarDatos opens the recordset, and
 * CargarElementos and RellenarLista fill the page from it. The selection is a record number
 * counted from 1 over the whole recordset; page and row are worked out from it. Paging, search,
 * selection and printing move the same recordset cursor, so each operation places it before
 * reading.
 */
#include "ListaPaginada/ctrlLista.h"

#include "Comun/Formularios/IconosDibujados.h"
#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/Formularios/clsListView.h"
#include "ListaPaginada/PasoCallado.h"
#include "ListaPaginada/StringTable.h"
#include "ListaPaginada/basLista.h"
#include "ListaPaginada/frmListaBuscar.h"
#include "ListaPaginada/frmListaOrdenar.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Form.h"
#include "forms/ImageList.h"
#include "forms/ListView.h"
#include "forms/Printer.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/Rounding.h"
#include "vb/RuntimeError.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>
#include <utility>
#include <cmath>

namespace DEKOR_2012_ListaPaginada {

namespace {

// Raises a flag for the life of a step and puts back the value it had.
class PasoRellenando {
public:
    explicit PasoRellenando(bool& p_bandera) : m_bandera(p_bandera), m_anterior(p_bandera) { m_bandera = true; }
    ~PasoRellenando() { m_bandera = m_anterior; }
    PasoRellenando(const PasoRellenando&) = delete;
    PasoRellenando& operator=(const PasoRellenando&) = delete;

private:
    bool& m_bandera;
    // The earlier value is kept because these guards nest: CargarDatos holds one around
    // SeleccionarFilaLista, which may call CargarElementos with a guard of its own. If the inner
    // one simply lowered the flag, the outer step would go on unprotected and SeguirFilaResaltada
    // would react to its changes.
    bool m_anterior;
};

using namespace forms::kind;

// Each entry gives name, index (-1 for a control outside an array), kind, container, left, top,
// width and height, and then initial properties. The paging buttons sit inside fraBotonera and so
// appear and disappear with it. The left positions of the search, sort and print buttons become
// their home slots in the constructor.
constexpr forms::ControlDef kControles[] = {
    {"franumreg", -1, Frame, {}, {45, 15, 4005, 285}},
    {"lblNReg",
     0,
     Label,
     {"franumreg"},
     {45, 45, 1425, 210},
     {{"Caption", "Núm. Registros:"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblNReg",
     1,
     Label,
     {"franumreg"},
     {1665, 45, 1005, 195},
     {{"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"iml", -1, ImageList, {}, {}},
    {"lsvLista", -1, ListView, {}, {30, 330, 5535, 2235}},
    {"fraBotonera", -1, Frame, {}, {720, 2565, 4110, 390}},
    {"cmdPrimero", -1, CommandButton, {"fraBotonera"}, {75, 45, 540, 285}},
    {"cmdAnterior", -1, CommandButton, {"fraBotonera"}, {742, 45, 540, 285}},
    {"txtPag", -1, TextBox, {"fraBotonera"}, {1424, 45, 1260, 285}, {{"Alignment", 2}}},
    {"cmdSiguiente", -1, CommandButton, {"fraBotonera"}, {2826, 45, 540, 285}},
    {"cmdUltimo", -1, CommandButton, {"fraBotonera"}, {3510, 45, 540, 285}},
    {"cmdBuscar", -1, CommandButton, {}, {4095, 15, 405, 315}},
    {"cmdOrden", -1, CommandButton, {}, {4605, 15, 405, 315}},
    {"cmdImprimirLista", -1, CommandButton, {}, {5115, 15, 405, 315}},
};

// Keys of m_colPosicionesBotones, which holds the home slot of each action button.
const QString kBuscar = QStringLiteral("BUSCAR");
const QString kOrdenar = QStringLiteral("ORDENAR");
const QString kImprimir = QStringLiteral("IMPRIMIR");
// Key of the record number that is added to each row after its fields. It stays the last entry,
// which is how the hidden last column of the list comes to hold it.
const QString kClave = QStringLiteral("K_CLAVE");

// Type categories of a column.
enum Categoria { kCatTexto = 0, kCatNumero = 1, kCatFecha = 2, kCatImporte = 3, kCatPorcentaje = 4 };

// The box of a procedure's error handler: the description and where it happened.
void CajaError(const std::exception& e, const QString& procedimiento)
{
    vb::MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\nen ctrlLista.") + procedimiento + QStringLiteral(".\r\n"),
               vb::vbOKOnly | vb::vbCritical, QStringLiteral("Error"));
}

// Runs a step of a procedure whose handler shows the error and goes on; false when it failed.
template <class F>
bool Paso(const char* procedimiento, F&& paso)
{
    // A failure ends here, so an enclosing step does not notice it: when RellenarLista fails
    // inside CargarElementos, the user sees one box and CargarElementos goes on as if it had
    // succeeded. A caller that must know has to look at the result, as CargarDatos and Posicionar
    // do.
    try {
        paso();
        return true;
    } catch (const std::exception& e) {
        CajaError(e, QString::fromUtf8(procedimiento));
        return false;
    }
}

clsControlListaPtr Columna(const vb::CollectionPtr& definicion, int i)
{
    // Columns count from 1, as in the collection. A position outside the definition gives null and
    // not an error; RellenarLista relies on that for the record number, which stands one place
    // after the last column.
    if (!definicion || i < 1 || i > definicion->Count())
        return nullptr;
    return vb::ToObjectAs<clsControlLista>(definicion->Item(i));
}

QPixmap Marca(const QColor& color)
{
    // 13 by 13 pixels, the size set for the image list that receives the marks.
    QPixmap p(13, 13);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 11, 11);
    return p;
}

int32_t Redondear(double v)
{
    return vb::CLng(v);
}

} // namespace

const forms::ControlTable ctrlLista::Controles = kControles;

// The design surface: a form that is never shown as a window; its client area becomes the control's.
class ctrlLista::Surface : public forms::Form {
public:
    Surface() : Form(QStringLiteral("ctrlLista"))
    {
        SetClientSize(5610, 2970);
        Build(Controles);
    }
};

ctrlLista::ctrlLista(const forms::ControlInit& init) : forms::UserControl(init)
{
    m_superficie = std::make_unique<Surface>();
    QWidget* cliente = m_superficie->Client();
    // The form's client area moves into this control's widget, so the controls built on the hidden
    // form are seen here. The form itself stays with m_superficie, and the raw pointers taken
    // below are valid only as long as it lives.
    cliente->setParent(Widget());
    cliente->move(0, 0);
    cliente->show();
    Widget()->installEventFilter(this);

    forms::Form& s = *m_superficie;
    m_franumreg = &s.CtlAs<forms::Frame>(QStringLiteral("franumreg"));
    m_lblNReg0 = &s.CtlAs<forms::Label>(QStringLiteral("lblNReg"), 0);
    m_lblNReg1 = &s.CtlAs<forms::Label>(QStringLiteral("lblNReg"), 1);
    m_iml = &s.CtlAs<forms::ImageList>(QStringLiteral("iml"));
    m_lsvLista = &s.CtlAs<forms::ListView>(QStringLiteral("lsvLista"));
    m_fraBotonera = &s.CtlAs<forms::Frame>(QStringLiteral("fraBotonera"));
    m_txtPag = &s.CtlAs<forms::TextBox>(QStringLiteral("txtPag"));
    m_cmdBuscar = &s.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"));
    m_cmdOrden = &s.CtlAs<forms::CommandButton>(QStringLiteral("cmdOrden"));
    m_cmdImprimirLista = &s.CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimirLista"));

    // Pictures of the buttons and the two row marks.
    QStyle* estilo = QApplication::style();
    const struct {
        const char* boton;
        QStyle::StandardPixmap dibujo;
    } dibujos[] = {{"cmdPrimero", QStyle::SP_MediaSkipBackward},
                   {"cmdAnterior", QStyle::SP_MediaSeekBackward},
                   {"cmdSiguiente", QStyle::SP_MediaSeekForward},
                   {"cmdUltimo", QStyle::SP_MediaSkipForward}};
    for (const auto& d : dibujos)
        s.CtlAs<forms::CommandButton>(QString::fromUtf8(d.boton)).SetPicture(estilo->standardIcon(d.dibujo).pixmap(16));
    // Search, sort order and print: the desktop theme's icons where it has them, else our own.
    m_cmdBuscar->SetPicture(Comun_Formularios::IconoDelTema("edit-find", Comun_Formularios::IconoLupa()));
    m_cmdOrden->SetPicture(Comun_Formularios::IconoDelTema("view-sort-ascending", Comun_Formularios::IconoOrden()));
    m_cmdImprimirLista->SetPicture(
        Comun_Formularios::IconoDelTema("document-print", Comun_Formularios::IconoImpresora()));
    m_iml->SetImageSize(13, 13);
    // RellenarLista picks these pictures by key: MARCA_ERR for a row marked "@", MARCA_NIF for one
    // marked "*".
    m_iml->Add(Marca(QColor(200, 0, 0)), QStringLiteral("MARCA_ERR"));
    m_iml->Add(Marca(QColor(0, 90, 200)), QStringLiteral("MARCA_NIF"));

    connect(&s.Ctl(QStringLiteral("cmdPrimero")), &forms::Control::Click, this, [this] { cmdPrimero_Click(); });
    connect(&s.Ctl(QStringLiteral("cmdAnterior")), &forms::Control::Click, this, [this] { cmdAnterior_Click(); });
    connect(&s.Ctl(QStringLiteral("cmdSiguiente")), &forms::Control::Click, this, [this] { cmdSiguiente_Click(); });
    connect(&s.Ctl(QStringLiteral("cmdUltimo")), &forms::Control::Click, this, [this] { cmdUltimo_Click(); });
    connect(m_cmdBuscar, &forms::Control::Click, this, [this] { cmdBuscar_Click(); });
    connect(m_cmdOrden, &forms::Control::Click, this, [this] { cmdOrden_Click(); });
    connect(m_cmdImprimirLista, &forms::Control::Click, this, [this] { cmdImprimirLista_Click(); });
    connect(m_txtPag, &forms::Control::KeyPress, this, [this](int& KeyAscii) { txtPag_KeyPress(KeyAscii); });
    connect(m_lsvLista, &forms::ListView::ItemClick, this, [this](forms::ListItem* item) { lsvLista_ItemClick(item); });
    // The selected record follows the highlighted row whatever moved it: the keys, a click or the code.
    connect(m_lsvLista->Tree(), &QTreeWidget::itemSelectionChanged, this, [this] { SeguirFilaResaltada(); });
    // The list's own signals are passed on as signals of this control, so a host connects to the
    // control and needs to know nothing of the list inside. KeyUp and the mouse signals come
    // through eventFilter instead.
    connect(m_lsvLista, &forms::Control::Click, this, &forms::Control::Click);
    connect(m_lsvLista, &forms::Control::DblClick, this, &forms::Control::DblClick);
    connect(m_lsvLista, &forms::Control::KeyPress, this, &forms::Control::KeyPress);
    connect(m_lsvLista, &forms::Control::KeyDown, this, &forms::Control::KeyDown);
    // Both are watched because Qt delivers keys to the tree itself and mouse events to its
    // viewport.
    m_lsvLista->Tree()->installEventFilter(this);
    m_lsvLista->Tree()->viewport()->installEventFilter(this);

    // Creation.
    m_colClaves = vb::Collection::New();
    m_colElementoAnterior = vb::Collection::New();
    m_colElementoSeleccionado = vb::Collection::New();
    m_colElementoSiguiente = vb::Collection::New();
    m_colDependientes = vb::Collection::New();
    m_colPosicionesBotones = vb::Collection::New();
    m_colElementosPagina = vb::Collection::New();
    m_clsLista = std::make_unique<Comun_Formularios::clsListView>();
    // The home slots must be stored before the first SetWidthLista below, which shifts them along
    // with the buttons. They are kept as text and read back by lngPosicionBoton.
    m_colPosicionesBotones->Add(QString::number(m_cmdBuscar->Left()), kBuscar);
    m_colPosicionesBotones->Add(QString::number(m_cmdOrden->Left()), kOrdenar);
    m_colPosicionesBotones->Add(QString::number(m_cmdImprimirLista->Left()), kImprimir);

    // The properties a host's table or code reaches by name. BackColor colours the two frames only,
    // ForeColor the list's text.
    DefineProperty(
        QStringLiteral("BackColor"), [this] { return QVariant(m_BackColor); },
        [this](const QVariant& v) {
            m_BackColor = forms::FromPropertyValue<qint64>(v);
            m_franumreg->SetBackColor(m_BackColor);
            m_fraBotonera->SetBackColor(m_BackColor);
        });
    DefineProperty(
        QStringLiteral("ForeColor"), [this] { return QVariant(m_ForeColor); },
        [this](const QVariant& v) {
            m_ForeColor = forms::FromPropertyValue<qint64>(v);
            m_lsvLista->SetForeColor(m_ForeColor);
        });
    DefineProperty(
        QStringLiteral("WidthLista"), [this] { return QVariant(m_WidthLista); },
        [this](const QVariant& v) { SetWidthLista(forms::ToInt(v)); });
    DefineProperty(
        QStringLiteral("HeightLista"), [this] { return QVariant(m_HeightLista); },
        [this](const QVariant& v) { SetHeightLista(forms::ToInt(v)); });
    // 0 means that lngFilasPagina works the page size out from the list's height; any other value
    // is taken as it is.
    DefineProperty(
        QStringLiteral("FilasPagina"), [this] { return QVariant(m_FilasPagina); },
        [this](const QVariant& v) { m_FilasPagina = forms::ToInt(v); });
    DefineProperty(
        QStringLiteral("Idioma"), [this] { return QVariant(m_Idioma); },
        [this](const QVariant& v) { SetIdioma(forms::ToText(v)); });
    DefineProperty(
        QStringLiteral("strSQLSelect"), [this] { return QVariant(m_strSQLSelect); },
        [this](const QVariant& v) { m_strSQLSelect = forms::ToText(v); });
    DefineProperty(
        QStringLiteral("strSQLWhere"), [this] { return QVariant(m_strSQLWhere); },
        [this](const QVariant& v) { m_strSQLWhere = forms::ToText(v); });
    DefineProperty(
        QStringLiteral("FicheroINI"), [this] { return QVariant(m_FicheroINI); },
        [this](const QVariant& v) { m_FicheroINI = forms::ToText(v); });
    DefineProperty(
        QStringLiteral("VisibleBuscar"), [this] { return QVariant(m_VisibleBuscar); },
        [this](const QVariant& v) { SetVisibleBuscar(forms::ToBool(v)); });
    DefineProperty(
        QStringLiteral("VisibleOrdenar"), [this] { return QVariant(m_VisibleOrdenar); },
        [this](const QVariant& v) { SetVisibleOrdenar(forms::ToBool(v)); });
    DefineProperty(
        QStringLiteral("VisibleImprimir"), [this] { return QVariant(m_VisibleImprimir); },
        [this](const QVariant& v) { SetVisibleImprimir(forms::ToBool(v)); });
    DefineProperty(
        QStringLiteral("VisibleNReg"), [this] { return QVariant(m_VisibleNReg); },
        [this](const QVariant& v) { SetVisibleNReg(forms::ToBool(v)); });
    DefineProperty(
        QStringLiteral("strNumRegistros"), [this] { return QVariant(strNumRegistros()); },
        [this](const QVariant& v) { SetstrNumRegistros(forms::ToText(v)); });
    // Defined without a setter: the count comes from the recordset and cannot be assigned by name.
    DefineProperty(QStringLiteral("lngNumRegistros"), [this] { return QVariant(lngNumRegistros()); });

    // The stored design's values of a new instance; the list height they leave is the one the page
    // size is worked out from.
    m_lsvLista->SetForeColor(m_ForeColor);
    m_franumreg->SetBackColor(m_BackColor);
    m_fraBotonera->SetBackColor(m_BackColor);
    // The design's list is 5535 wide, so this shifts the buttons and their home slots by 1465:
    // search goes from 4095 to 5560, sort from 4605 to 6070 and print from 5115 to 6580.
    SetWidthLista(7000);
    SetHeightLista(1700);
    SetVisibleBuscar(true);
    SetVisibleOrdenar(true);
    SetVisibleImprimir(true);
    m_FilasPagina = 0;
    // Kept apart from m_HeightLista, which later grows and shrinks as the button bar hides and
    // shows. Were the page size taken from the changing height, hiding the bar would alter the
    // number of rows per page and with it the decision to hide the bar.
    m_lngAltoListaInicial = m_HeightLista;
    SetVisibleNReg(true);
}

forms::Form& ctrlLista::Superficie() const
{
    return *m_superficie;
}

ctrlLista::~ctrlLista()
{
    // A host may have called Terminar already; the flag keeps the settings from being written a
    // second time.
    if (!m_booTerminado)
        Terminar();
    // The helper was connected to the list view, which belongs to the surface, so it goes before
    // the surface does.
    m_clsLista.reset();
    m_superficie.reset();
}

// ---- Frame ------------------------------------------------------------------------------------------

void ctrlLista::SetIdioma(const QString& p_Idioma)
{
    m_Idioma = p_Idioma;
    // The test ignores case, so "eus" and "e" both select Basque. Any other text leaves the
    // language code and the offset as they were, although m_Idioma already holds the new text.
    const QString codigo = p_Idioma.toUpper();
    if (codigo == QLatin1String("EUS") || codigo == QLatin1String("E")) {
        m_strCodigoIdioma = QStringLiteral("EUS");
        m_intDesplazamientoIdioma = 100;
    } else if (codigo == QLatin1String("CAS") || codigo == QLatin1String("C")) {
        m_strCodigoIdioma = QStringLiteral("CAS");
        m_intDesplazamientoIdioma = 0;
    }
    // With the offset at 100 this is text 201, with 0 it is text 101. It also replaces a caption
    // set through SetstrNumRegistros.
    m_lblNReg0->SetCaption(ListText(101 + m_intDesplazamientoIdioma));
}

void ctrlLista::CambiarIdioma(const QString& p_Idioma)
{
    SetIdioma(p_Idioma);
    // Before ConfigurarLista there are no headings to translate; colCargarDefinicion will pick the
    // caption by the new language code.
    if (!m_Definicion || !m_BDRead)
        return;
    Paso("CambiarIdioma", [&] {
        // The definition's rows in its order, as ConfigurarLista added a column for each row of a width
        // (a row of width 0 has none: it is a value of the rows only).
        const QString sql = QStringLiteral("SELECT [dgAncho], [dgTexto%1] FROM [%2] WHERE [dgNombre] = ? ORDER BY [dgPosicion]")
                                .arg(m_strCodigoIdioma, QString(m_strTablaDefinicion).remove(QLatin1Char(']')));
        dao::RecordsetPtr rs = m_BDRead->OpenRecordset(sql, {m_strNombreLista}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        const QList<forms::ColumnHeader*> columnas = m_lsvLista->Columns().All();
        // Two counters run here: fila goes through the definition from 1, columna through the
        // list's headers from 0 and advances only when a header has been given its text.
        int fila = 1, columna = 0;
        for (; !rs->Eof() && fila <= m_Definicion->Count(); rs->MoveNext(), ++fila) {
            vb::CollectionPtr valores = vb::Collection::New();
            // The text goes through a one-entry bag so that strPropiedad turns a Null into an
            // empty caption instead of failing the conversion.
            valores->Add(rs->Value(1), QStringLiteral("dgTexto"));
            clsControlLista lector;
            lector.colPropiedades(valores);
            const QString texto = lector.strPropiedad(QStringLiteral("dgTexto"));
            const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(m_Definicion->Item(fila));
            c->m_strEtiqueta = texto;
            if (c->lngAncho() > 0 && columna < columnas.size())
                columnas.at(columna++)->SetText(texto);
        }
        rs->Close();
        // The new language may have longer headings. Columns only grow here, so returning to the
        // shorter language does not narrow them again.
        WidenColumnsToHeadings();
    });
}

void ctrlLista::Clear()
{
    // Emptying the list drops the highlight; with the flag up SeguirFilaResaltada ignores that,
    // and the selected record stays as it was.
    const PasoRellenando rellenando(m_booRellenando);
    Paso("lsvLista.Clear", [&] { m_lsvLista->Items().Clear(); });
}

void ctrlLista::Terminar()
{
    // Each step is silent and separate, so that a settings file that cannot be written does not
    // keep the search from closing or the recordset from being released.
    Callado([&] {
        if (m_clsLista && !m_FicheroINI.isEmpty())
            m_clsLista->GuardarConfiguracion(m_FicheroINI);
    });
    Callado([&] {
        // While the search dialog is open, cmdBuscar_Click is waiting in its event loop. The
        // closed state ends that wait; by the time the handler goes on, the flag set below is up
        // and it leaves without touching the list.
        if (m_frmBuscar)
            m_frmBuscar->SetEstado(frmListaBuscar::kCerrado);
    });
    m_booTerminado = true;
    // From here on these pointers are null, which is why methods such as lngPosicionBoton,
    // Posicionar and HabilitarControlesDependientes test them first.
    m_colClaves.reset();
    m_colElementoAnterior.reset();
    m_colElementoSeleccionado.reset();
    m_colElementoSiguiente.reset();
    m_objFormulario = nullptr;
    m_colDependientes.reset();
    m_colPosicionesBotones.reset();
    if (m_rstLista)
        Callado([&] { m_rstLista->Close(); });
    m_rstLista.reset();
}

void ctrlLista::DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool /*replaced*/)
{
    // Nothing to do after Terminar or when neither connection is the one that was reopened.
    if (m_booTerminado || !before || (m_BDRead != before && m_BDWrite != before))
        return;
    // Tested separately because reading and writing may share one connection, in which case both
    // have to be exchanged.
    if (m_BDRead == before)
        m_BDRead = after;
    if (m_BDWrite == before)
        m_BDWrite = after;
    // The rows were read through the database closed: they are gone with it.
    if (m_rstLista)
        Callado([&] { m_rstLista->Close(); });
    m_rstLista.reset();
    // A list that never ran its query only takes over the new connection; loading is left to the
    // host.
    if (!m_booCargada)
        return;
    // Without an open connection there is nothing to read, so the list goes to its empty, disabled
    // state. That also raises m_booRehabilitar, and the next load that finds records enables the
    // list again.
    if (!m_BDWrite || !m_BDWrite->IsOpen()) {
        DeshabilitarControlLista();
        return;
    }
    // Loading gives the list the focus; the user's stays where it was: the focused control, or while
    // the main window is not the active one, the control that takes the keyboard when it is again.
    QPointer<QWidget> foco = QApplication::focusWidget();
    if (!foco && Widget())
        foco = Widget()->window()->focusWidget();
    // The selection follows its record by key, not its row: rows before it may have come or gone.
    const vb::CollectionPtr seleccionado = m_colElementoSeleccionado;
    CargarDatos(true);
    // The pointer was kept before the load because CargarDatos puts new collections in place of
    // the old ones. At this point the selection is the record that now stands at the old position;
    // Posicionar moves it to the one with the same key.
    if (seleccionado && !seleccionado->IsEmpty())
        Posicionar(seleccionado);
    // foco is a QPointer and turns null if the widget was destroyed during the reload.
    if (!foco)
        return;
    QWidget* ahora = QApplication::focusWidget() ? QApplication::focusWidget() : foco->window()->focusWidget();
    if (foco != ahora)
        foco->setFocus();
}

bool ctrlLista::eventFilter(QObject* watched, QEvent* event)
{
    // Once the client area fills the new size, the layout code follows the control's own width and
    // height.
    if (watched == Widget() && event->type() == QEvent::Resize) {
        m_superficie->Client()->setGeometry(Widget()->rect());
        UserControl_Resize();
    } else if (m_lsvLista && (watched == m_lsvLista->Tree() || watched == m_lsvLista->Tree()->viewport())) {
        // Shift counts 1, Ctrl 2 and Alt 4, added together: Shift with Alt gives 5.
        auto mayus = [](Qt::KeyboardModifiers m) {
            return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
                   ((m & Qt::AltModifier) ? 4 : 0);
        };
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (watched == m_lsvLista->Tree()) {
                auto* k = static_cast<QKeyEvent*>(event);
                int codigo = k->key();
                emit KeyUp(codigo, mayus(k->modifiers()));
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            // On release Qt no longer lists the released button among buttons(), so it has to come
            // from button(). On press and move the result is the sum of the buttons held: left 1,
            // right 2, middle 4.
            const Qt::MouseButtons b = event->type() == QEvent::MouseButtonRelease ? m->button() : m->buttons();
            const int boton =
                ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
            // Pixels become twips at 15 to the pixel, the unit used for the layout: 10 pixels are
            // reported as 150.
            const float x = float(m->position().x() * 15), y = float(m->position().y() * 15);
            if (event->type() == QEvent::MouseButtonPress)
                emit MouseDown(boton, mayus(m->modifiers()), x, y);
            else if (event->type() == QEvent::MouseMove)
                emit MouseMove(boton, mayus(m->modifiers()), x, y);
            else
                emit MouseUp(boton, mayus(m->modifiers()), x, y);
            break;
        }
        default:
            break;
        }
        // False lets the tree go on handling the event; the signals only report it.
        return false;
    }
    return forms::UserControl::eventFilter(watched, event);
}

// ---- Configuration and layout ------------------------------------------------------------------------

int32_t ctrlLista::lngPosicionBoton(const QString& p_strBoton) const
{
    // After Terminar the collection is gone and the slot reads as 0.
    return m_colPosicionesBotones ? Redondear(vb::Val(m_colPosicionesBotones->ItemText(p_strBoton))) : 0;
}

void ctrlLista::SetWidthLista(int32_t p_WidthLista)
{
    m_WidthLista = p_WidthLista;
    Callado([&] {
        // The shift is measured against the list's present width, so the list itself must be
        // resized last. If it were resized first, the difference would be 0 and the buttons would
        // stay behind.
        const int32_t d = Redondear(double(p_WidthLista) - m_lsvLista->Width());
        m_cmdOrden->SetLeft(m_cmdOrden->Left() + d);
        m_cmdImprimirLista->SetLeft(m_cmdImprimirLista->Left() + d);
        m_cmdBuscar->SetLeft(m_cmdBuscar->Left() + d);
        if (m_colPosicionesBotones) {
            // All three slots are read before the collection is cleared. They are shifted along
            // with the buttons because a button may be standing in another button's slot, and
            // ColocarBotones needs the true home positions later.
            const int32_t b = lngPosicionBoton(kBuscar) + d, o = lngPosicionBoton(kOrdenar) + d,
                          i = lngPosicionBoton(kImprimir) + d;
            m_colPosicionesBotones->Clear();
            m_colPosicionesBotones->Add(QString::number(b), kBuscar);
            m_colPosicionesBotones->Add(QString::number(o), kOrdenar);
            m_colPosicionesBotones->Add(QString::number(i), kImprimir);
        }
        m_lsvLista->SetWidth(p_WidthLista);
    });
}

void ctrlLista::SetHeightLista(int32_t p_HeightLista)
{
    if (p_HeightLista != m_HeightLista)
        m_HeightLista = p_HeightLista;
    Callado([&] {
        m_lsvLista->SetHeight(p_HeightLista);
        // The button bar stays 30 twips below the list's lower edge, whatever the height.
        m_fraBotonera->SetTop(m_lsvLista->Top() + p_HeightLista + 30);
    });
}

void ctrlLista::UserControl_Resize()
{
    // While EncuadrarControlLista is at work this flag is down, so the resizes it causes do not
    // change the list's width.
    if (m_booEncuadreTerminado)
        Callado([&] {
            SetWidthLista(Redondear(Width()));
            // Centres the bar between the control's left edge and the list's right edge: for a
            // list at 30 that is 7000 wide and a bar of 4110, the left is 3515 - 2055 = 1460.
            m_fraBotonera->SetLeft((m_lsvLista->Left() + m_lsvLista->Width()) / 2 - m_fraBotonera->Width() / 2);
        });
    // m_booAjusteAltura is down while EncuadrarControlLista changes the control's height on
    // purpose; without this test the list would be resized on top of having been moved.
    if (Height() == m_lngAltoAnterior || !m_booAjusteAltura)
        return;
    m_lngAltoAnterior = Height();
    // The row above the list takes space only if one of its buttons shows; the record count alone
    // does not reserve any. With a control 3000 high, a bar of 390 and a button of 315, the list
    // gets 3000 - 705 - 30 = 2265.
    const int t = (m_VisibleBuscar || m_VisibleOrdenar || m_VisibleImprimir) ? m_cmdBuscar->Height() : 0;
    Callado([&] { SetHeightLista(Redondear(double(Height()) - (m_fraBotonera->Height() + t) - 30)); });
}

void ctrlLista::SetVisibleBuscar(bool p_Visible)
{
    m_VisibleBuscar = p_Visible;
    // Search stands leftmost of the three, so showing or hiding it moves no other button and
    // ColocarBotones is not needed.
    Callado([&] { m_cmdBuscar->SetVisible(p_Visible); });
    EncuadrarControlLista();
}

void ctrlLista::SetVisibleOrdenar(bool p_Visible)
{
    m_VisibleOrdenar = p_Visible;
    Callado([&] { m_cmdOrden->SetVisible(p_Visible); });
    // False leaves the print button where it is: its slot does not depend on the sort button.
    Callado([&] { ColocarBotones(false); });
    EncuadrarControlLista();
}

void ctrlLista::SetVisibleImprimir(bool p_Visible)
{
    m_VisibleImprimir = p_Visible;
    Callado([&] { m_cmdImprimirLista->SetVisible(p_Visible); });
    Callado([&] { ColocarBotones(true); });
    EncuadrarControlLista();
}

// The visible action buttons take the rightmost home slots, in the order search, sort, print.
void ctrlLista::ColocarBotones(bool p_booImprimir)
{
    // From the design's slots 4095, 4605 and 5115, with print hidden, search goes to 4605 and sort
    // to 5115. With both sort and print hidden, search takes 5115. Search is placed even when it
    // is hidden itself, so that it is in the right slot when it is shown again.
    const int32_t b = lngPosicionBoton(kBuscar), o = lngPosicionBoton(kOrdenar), i = lngPosicionBoton(kImprimir);
    if (m_VisibleOrdenar && m_VisibleImprimir) {
        m_cmdBuscar->SetLeft(b);
        m_cmdOrden->SetLeft(o);
        if (p_booImprimir)
            m_cmdImprimirLista->SetLeft(i);
    } else if (m_VisibleOrdenar) {
        m_cmdBuscar->SetLeft(o);
        m_cmdOrden->SetLeft(i);
    } else if (m_VisibleImprimir) {
        m_cmdBuscar->SetLeft(o);
        if (p_booImprimir)
            m_cmdImprimirLista->SetLeft(i);
    } else {
        m_cmdBuscar->SetLeft(i);
    }
}

void ctrlLista::SetVisibleNReg(bool p_Visible)
{
    m_VisibleNReg = p_Visible;
    m_franumreg->SetVisible(p_Visible);
    m_lblNReg0->SetVisible(p_Visible);
    m_lblNReg1->SetVisible(p_Visible);
    EncuadrarControlLista();
}

void ctrlLista::EncuadrarControlLista()
{
    // Kept down until the end so that UserControl_Resize, which the height changes below set off,
    // leaves the width alone.
    m_booEncuadreTerminado = false;
    const int h = m_cmdBuscar->Height();
    // With the three buttons and the record count all hidden, the row above the list is empty, and
    // the list and the bar move up by its height.
    if (!m_VisibleBuscar && !m_VisibleOrdenar && !m_VisibleImprimir && !m_VisibleNReg) {
        // This method runs after every change of visibility, so the flag makes sure the list is
        // moved up only once and that the way back below happens only after it.
        if (!m_booCabeceraOculta) {
            m_booCabeceraOculta = true;
            Callado([&] {
                m_lsvLista->SetTop(m_lsvLista->Top() - h);
                m_fraBotonera->SetTop(m_fraBotonera->Top() - h);
            });
            // Forgetting the last height makes the next ordinary resize count as a change, even if
            // it arrives at the same height as before.
            m_lngAltoAnterior = 0;
            m_booAjusteAltura = false;
            Callado([&] {
                // A control no higher than the button keeps its height, since the result would be
                // 0 or negative.
                if (Height() - h > 0)
                    SetHeight(Height() - h);
            });
            m_booAjusteAltura = true;
        }
        m_booEncuadreTerminado = true;
        return;
    }
    // Something in the row above is visible again, so the list and the bar go back down and the
    // control grows to make room for them.
    if (m_booCabeceraOculta) {
        Callado([&] {
            m_lsvLista->SetTop(m_lsvLista->Top() + h);
            m_fraBotonera->SetTop(m_fraBotonera->Top() + h);
        });
        m_lngAltoAnterior = 0;
        m_booAjusteAltura = false;
        Callado([&] { SetHeight(Height() + h + 100); });
        m_booAjusteAltura = true;
    }
    m_booCabeceraOculta = false;
    m_booEncuadreTerminado = true;
}

int ctrlLista::lngAlinearColumna(const QString& p_strAlineacion) const
{
    // "I" is left, "D" is right, and anything else, an empty code included, is centred. The
    // printout passes the same result to strAjustar as its alignment.
    if (p_strAlineacion == QLatin1String("I"))
        return forms::lvwColumnLeft;
    if (p_strAlineacion == QLatin1String("D"))
        return forms::lvwColumnRight;
    return forms::lvwColumnCenter;
}

bool ctrlLista::booObtenerCamposVisibles(vb::Collection& p_colCampos) const
{
    if (!m_Definicion)
        return true;
    // Gathers captions, not field names, of the columns wider than 0. The result is True in every
    // case, so it tells the caller nothing about whether any were found.
    for (const QVariant& v : *m_Definicion) {
        const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
        if (c && c->lngAncho() > 0)
            p_colCampos.Add(c->strEtiqueta());
    }
    return true;
}

vb::CollectionPtr ctrlLista::colCargarDefinicion(const QString& p_strNombre, const QString& p_strTabla)
{
    try {
        // Raised inside the try on purpose: a missing connection ends in the same box and null
        // result as a failed query.
        if (!m_BDRead)
            vb::Raise(91, QStringLiteral("Variable de tipo Object o la variable de bloque With no está establecida"),
                      QStringLiteral("ctrlLista"));
        // The list name is bound; the table's name is the host's code.
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [dgNombre] = ? ORDER BY [dgPosicion]")
                                .arg(QString(p_strTabla).remove(QLatin1Char(']')));
        dao::RecordsetPtr rs = m_BDRead->OpenRecordset(sql, {p_strNombre}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        vb::CollectionPtr resultado = vb::Collection::New();
        clsControlLista lector;
        int contador = 1;
        for (; !rs->Eof(); rs->MoveNext(), ++contador) {
            vb::CollectionPtr fila = vb::Collection::New();
            // Keying the values by field name lets the reader fetch them by name, whatever order
            // the definition table has its fields in.
            for (int i = 0; i < rs->FieldCount(); ++i)
                fila->Add(rs->Value(i), rs->Fields()[i].Name);
            lector.colPropiedades(fila);
            auto c = std::make_shared<clsControlLista>();
            // A missing or Null position also reads as 0 and so marks the column as a header.
            c->m_booCabecera = lector.lngPropiedad(QStringLiteral("dgPosicion")) == 0;
            c->m_intIndex = int16_t(contador);
            c->m_strAlineacion = lector.strPropiedad(QStringLiteral("dgAlineacion"));
            // A negative length becomes 0; the printout uses this value as the starting width of
            // the column.
            c->m_intMaxLong = std::max<int16_t>(lector.intPropiedad(QStringLiteral("dgMaxLong")), 0);
            c->m_lngAncho = lector.lngPropiedad(QStringLiteral("dgAncho"));
            c->m_strOrigenDato = lector.strPropiedad(QStringLiteral("dgOrigenDato"));
            c->m_strTipoDato = lector.strPropiedad(QStringLiteral("dgTipoDato"));
            c->m_strTabla = lector.strPropiedad(QStringLiteral("dgTabla"));
            // "x" and "X" both mark a key column. Its field name joins m_colClaves, which
            // Posicionar later uses to find a record again.
            if (lector.strPropiedad(QStringLiteral("dgClave")).toUpper() == QLatin1String("X")) {
                c->m_booEsClave = true;
                m_colClaves->Add(c->m_strOrigenDato);
            }
            // The caption field depends on the language code, dgTextoEUS for Basque and dgTextoCAS
            // for Spanish, so the language is set before the definition is read or changed through
            // CambiarIdioma afterwards.
            c->m_strEtiqueta = lector.strPropiedad(QStringLiteral("dgTexto") + m_strCodigoIdioma);
            const QVariant item = vb::ToVariant(vb::ObjectPtr(c));
            // Columns without a source field are stored without a key, since several of them would
            // otherwise share the same blank one.
            if (c->m_strOrigenDato.trimmed().isEmpty())
                resultado->Add(item);
            else
                resultado->Add(item, c->m_strOrigenDato);
        }
        rs->Close();
        return resultado;
    } catch (const std::exception& e) {
        vb::MsgBox(vb::ErrDescription(e), vb::vbCritical, QString());
        // Null tells ConfigurarLista that reading failed; an empty collection means that the
        // definition has no rows.
        return nullptr;
    }
}

void ctrlLista::ConfigurarLista(const QString& p_strNombre, const QString& p_strDefGListasTabla)
{
    try {
        const vb::CollectionPtr definicion = colCargarDefinicion(p_strNombre, p_strDefGListasTabla);
        if (!definicion)
            vb::Raise(91, QStringLiteral("ctrlLista"));
        m_clsLista->strNombre = p_strNombre;
        m_clsLista->Conectar(*m_lsvLista, true, false, false);
        m_strNombreLista = p_strNombre;
        m_strTablaDefinicion = p_strDefGListasTabla;
        m_lngAnchoColumnas = 0;
        for (const QVariant& v : *definicion) {
            const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
            // A column of negative width gets no place in the list, yet it stays in the
            // definition. There it keeps the positions equal to the query's fields, and
            // RellenarLista leaves its value out in the same way.
            if (c->lngAncho() < 0)
                continue;
            m_clsLista->booAgregarColumna(c->strEtiqueta(), c->lngAncho(), lngAlinearColumna(c->strAlineacion()),
                                          c->lngAncho() != 0, 0, QString());
            m_lngAnchoColumnas += c->lngAncho();
        }
        // Taken over only after the columns have been added, so an error in the loop leaves the
        // previous definition in place.
        m_Definicion = definicion;
        // The hidden key column holds each row's record number.
        m_clsLista->booAgregarColumna(QStringLiteral("CLAVE"), 0, 0, true, 0, QString());
        WidenColumnsToHeadings();
    } catch (const std::exception&) {
        vb::MsgBox(QStringLiteral("Error en la configuración de la lista: ") + p_strNombre, vb::vbCritical, QString());
    }
}

// A column as wide as its definition (or the settings file) says, or as its heading needs where that
// is more: a heading is never cut, and the list scrolls sideways when its columns outgrow it. A column
// of width 0 stays hidden. The sum is of the widths shown, which decide whether the list shows a
// horizontal scroll bar and so how many rows a page holds.
void ctrlLista::WidenColumnsToHeadings()
{
    int32_t total = 0;
    for (forms::ColumnHeader* cabecera : m_lsvLista->Columns().All()) {
        if (cabecera->Width() <= 0)
            continue;
        // A column of 1000 whose heading needs 1200 becomes 1200, and 1200 is what enters the sum;
        // one that is already wide enough keeps its width.
        const double necesario = cabecera->HeadingWidth();
        if (cabecera->Width() < necesario)
            cabecera->SetWidth(necesario);
        total += Redondear(cabecera->Width());
    }
    m_lngAnchoColumnas = total;
}

// ---- Data load and paging ---------------------------------------------------------------------------

int32_t ctrlLista::lngNumRegistros() const
{
    int32_t n = 0;
    // A recordset that is missing, closed or failing counts as 0 records.
    Callado([&] {
        if (m_rstLista && m_rstLista->IsOpen())
            n = m_rstLista->RecordCount();
    });
    return n;
}

QString ctrlLista::strNumRegistros() const
{
    // In spite of the name this is the caption before the count, not the count; the number stands
    // in m_lblNReg1.
    return m_lblNReg0->Caption();
}

void ctrlLista::SetstrNumRegistros(const QString& p_strNumRegistros)
{
    Callado([&] {
        m_lblNReg0->SetCaption(p_strNumRegistros);
        // Places the count 50 twips after the caption's right edge.
        m_lblNReg1->SetLeft(m_lblNReg0->Left() + m_lblNReg0->Width() + 50);
    });
}

bool ctrlLista::booHayRegistros() const
{
    // Tests the recordset for null and for being closed before it reads the count, so callers can
    // use this as their only check before moving the cursor.
    return m_rstLista && m_rstLista->IsOpen() && m_rstLista->RecordCount() != 0;
}

int32_t ctrlLista::lngFilasPagina() const
{
    if (m_FilasPagina != 0)
        return m_FilasPagina;
    const int32_t h = m_lngAltoListaInicial;
    // Columns wider than the list bring a horizontal scroll bar, for which 250 is taken off. A
    // starting height of 1700 gives 1450 / 225 = 6 rows with the bar and 1700 / 225 = 7 without
    // it; the division drops the remainder.
    if (m_lsvLista->Width() < m_lngAnchoColumnas)
        return (h - 250) / 225;
    return h / 225;
}

int ctrlLista::booTipo(const QString& p_strOrigen) const
{
    if (!m_Definicion)
        return kCatTexto;
    // The result is a Categoria, not a truth value. The first column with that source field
    // decides, compared with case; a field that is not in the definition counts as text.
    for (const QVariant& v : *m_Definicion) {
        const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
        if (!c || c->strOrigenDato() != p_strOrigen)
            continue;
        if (c->booFecha())
            return kCatFecha;
        // Amounts have to be tested before numbers because booNumerico covers them too: an "IMP"
        // column would otherwise come out as a plain number and lose its two decimals.
        if (c->booImporte())
            return kCatImporte;
        if (c->booPorcentaje())
            return kCatPorcentaje;
        if (c->booNumerico())
            return kCatNumero;
        return kCatTexto;
    }
    return kCatTexto;
}

QString ctrlLista::strConsultaBase() const
{
    QString sql = m_strSQLSelect;
    // strSQLWhere holds the condition without the word "where"; a blank one adds nothing.
    if (!m_strSQLWhere.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + m_strSQLWhere;
    return sql;
}

void ctrlLista::AbrirConsulta(const QString& p_strSQL)
{
    // The old recordset goes first, so that a query that fails does not leave the previous rows
    // behind as if they were its result.
    m_rstLista.reset();
    dao::QueryDefPtr q = vb::Establecido(m_BDWrite).CreateQueryDef(QString(), p_strSQL);
    m_rstLista = q->OpenRecordset(dao::dbOpenDynaset, dao::dbSeeChanges);
    // These first rows serve as the page's elements until RellenarLista builds the page anew.
    // Reading them leaves the cursor after the last row read.
    m_colElementosPagina = colRecuperarRegistros(m_rstLista, lngFilasPagina());
    q->Close();
}

void ctrlLista::Ordenar(const vb::CollectionPtr& p_colOrden, bool p_booAbrir)
{
    // Without a collection nothing is opened at all; CargarDatos calls AbrirConsulta itself in
    // that case.
    if (!p_colOrden)
        return;
    forms::Screen::SetMousePointer(forms::vbHourglass);
    QString sql = strConsultaBase();
    Paso("Ordenar", [&] {
        QStringList partes;
        // Entries are read by position, field and then direction, and joined in their order:
        // NOMBRE with ASC and FECHA with DESC give "NOMBRE ASC,FECHA DESC". If an entry cannot be
        // read, a box appears and the query runs without an order.
        for (const QVariant& v : *p_colOrden) {
            const vb::CollectionPtr entrada = vb::ToCollection(v);
            partes << vb::CStr(entrada->Item(1)) + QLatin1Char(' ') + vb::CStr(entrada->Item(2));
        }
        // An order without entries is no order: the query still runs, without "order by".
        const QString orden = partes.join(QLatin1Char(','));
        if (!orden.trimmed().isEmpty())
            sql += QStringLiteral(" order by ") + orden;
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
    // A query that cannot run is the caller's to report.
    if (p_booAbrir)
        AbrirConsulta(sql);
}

void ctrlLista::CargarDatos(bool p_booActualizarConsulta, bool p_booActualizarContador)
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    Callado([&] {
        if (!m_FicheroINI.isEmpty())
            m_clsLista->CargarConfiguracion(m_FicheroINI);
    });
    // A width the settings file kept from another session or language cuts no heading either.
    WidenColumnsToHeadings();
    // The list is hidden while it is filled. Every way out from here has to run fin, which shows
    // it again, gives it the focus and restores the pointer.
    m_lsvLista->SetVisible(false);
    auto fin = [&] {
        m_lsvLista->SetVisible(true);
        Callado([&] { m_lsvLista->SetFocus(); });
        forms::Screen::SetMousePointer(forms::vbDefault);
    };
    // Without a new query the current page is refilled from the open recordset; counter, page
    // count and selection stay as they are.
    if (!p_booActualizarConsulta) {
        CargarElementos();
        fin();
        return;
    }
    // Noted even if the query then fails, so that DatabaseReopened tries to load again once the
    // connection is back.
    m_booCargada = true;
    // With no query given, one is built from the definition and kept, so later loads reuse it.
    // Fields A and B of table T give "Select T.A,T.B from T". Several tables are only listed with
    // commas, so the condition that joins them has to come from strSQLWhere.
    if (m_strSQLSelect.trimmed().isEmpty() && m_Definicion) {
        QStringList campos, tablas;
        for (const QVariant& v : *m_Definicion) {
            const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
            campos << c->strTabla() + QLatin1Char('.') + c->strOrigenDato();
            // A table is listed once, whatever the case of its name.
            if (!tablas.contains(c->strTabla(), Qt::CaseInsensitive))
                tablas << c->strTabla();
        }
        m_strSQLSelect = QStringLiteral("Select ") + campos.join(QLatin1Char(',')) + QStringLiteral(" from ") +
                         tablas.join(QLatin1Char(','));
    }
    // A query that cannot run is reported, and the list shows its empty state.
    const bool abierta = Paso("CargarDatos", [&] {
        const vb::CollectionPtr orden = Orden();
        if (!orden)
            AbrirConsulta(strConsultaBase());
        else
            Ordenar(orden, true);
    });
    // The recordset may have been opened before the step failed, for instance while its first rows
    // were read. Dropping it makes the test below take the empty path.
    if (!abierta)
        m_rstLista.reset();
    if (!booHayRegistros()) {
        DeshabilitarControlLista();
        fin();
        return;
    }
    Callado([&] {
        // The flag is raised by an empty load and also by a load that fits one page.
        // HabilitarControlLista then gives the button bar's height back, and the code below
        // decides afresh whether the bar is needed.
        if (m_booRehabilitar) {
            HabilitarControlLista();
            m_booRehabilitar = false;
        }
        // A DAO recordset counts only the records visited so far, so going to the last one first
        // makes RecordCount complete.
        m_rstLista->MoveLast();
        m_rstLista->MoveFirst();
        const int32_t r = m_rstLista->RecordCount(), f = lngFilasPagina();
        // Up to two records more than a page are shown together without the button bar: with 7
        // rows a page, 9 records make one page and 10 make two. RellenarLista and
        // SeleccionarFilaLista use the same limit, and the three must change together.
        if (r <= f + 2) {
            m_booRehabilitar = true;
            // The list takes over the bar's height just once; the flag keeps repeated loads from
            // adding it again.
            if (!m_booBotoneraOculta) {
                m_fraBotonera->SetVisible(false);
                SetHeightLista(m_HeightLista + m_fraBotonera->Height());
                m_booBotoneraOculta = true;
            }
            m_lngNumPaginas = 1;
            m_lngPaginaActual = 1;
        } else {
            if (m_booBotoneraOculta) {
                SetHeightLista(m_HeightLista - m_fraBotonera->Height());
                m_booBotoneraOculta = false;
            }
            // Rounds up, so a last page that is not full counts too: 15 records at 7 a page give 2
            // + 1 = 3 pages.
            m_lngNumPaginas = r / f + (r % f != 0 ? 1 : 0);
            // Without the counter's update the current page is kept, as after sorting, where
            // Posicionar then looks for the record's page. If the bar was hidden there was only
            // one page, so counting starts at 1 in any case.
            if (p_booActualizarContador || !m_fraBotonera->Visible())
                ActualizarContadorPaginas(1);
            m_fraBotonera->SetVisible(true);
        }
        m_lblNReg1->SetCaption(QString::number(r));
    });
    CargarElementos();
    // The selection stays at its position (the first record on the first load), within the records
    // there are now, and its row is the highlighted one.
    const int32_t registros = lngNumRegistros();
    // If record 12 was selected and only 10 are left, the selection becomes 10.
    if (m_lngRegistroSeleccionado < 1)
        m_lngRegistroSeleccionado = 1;
    if (m_lngRegistroSeleccionado > registros)
        m_lngRegistroSeleccionado = registros;
    {
        const PasoRellenando rellenando(m_booRellenando);
        SeleccionarFilaLista(m_lngRegistroSeleccionado);
    }
    // The highlight was set with m_booRellenando up, so SeguirFilaResaltada did nothing. The
    // element and its neighbours are loaded here, once, and the host gets one ItemSelChange at
    // this point.
    RellenarElemento(m_lngRegistroSeleccionado);
    fin();
}

vb::CollectionPtr ctrlLista::colRecuperarRegistros(const dao::RecordsetPtr& p_rst, int32_t p_lngNum)
{
    vb::CollectionPtr filas = vb::Collection::New();
    if (!p_rst || p_rst->RecordCount() == 0)
        return filas;
    p_rst->MoveLast();
    p_rst->MoveFirst();
    // -1 stands for all the records, as the printout asks for; otherwise reading stops after
    // p_lngNum rows or at the end, whichever comes first.
    while (!p_rst->Eof() && (filas->Count() < p_lngNum || p_lngNum == -1)) {
        vb::CollectionPtr fila = vb::Collection::New();
        for (int i = 0; i < p_rst->FieldCount(); ++i)
            fila->Add(p_rst->Value(i), p_rst->Fields()[i].Name);
        // AbsolutePosition counts from 0 and record numbers here from 1.
        fila->Add(p_rst->AbsolutePosition() + 1, kClave);
        filas->Add(vb::ToVariant(fila));
        p_rst->MoveNext();
    }
    return filas;
}

void ctrlLista::CargarElementos()
{
    if (!booHayRegistros())
        return;
    // Emptying and filling the list changes its highlight. With the flag up that does not reach
    // the selected record, so turning pages leaves the selection on the record it had, even if
    // that is on another page.
    const PasoRellenando rellenando(m_booRellenando);
    Paso("CargarElementos", [&] {
        m_rstLista->MoveFirst();
        // Page 3 with 7 rows a page moves 14 records on from the first and so begins at record 15.
        // Before any page has been set the first record is used.
        if (m_lngPaginaActual > 0)
            m_rstLista->Move((m_lngPaginaActual - 1) * lngFilasPagina());
        RellenarLista();
    });
}

void ctrlLista::RellenarLista()
{
    Paso("RellenarLista", [&] {
        m_colElementosPagina = vb::Collection::New();
        m_clsLista->Clear();
        const int32_t f = lngFilasPagina();
        // A recordset of up to f + 2 records is shown whole; otherwise a page holds f rows. The
        // cursor must already stand on the page's first record, where CargarElementos puts it.
        const int32_t filas = m_rstLista->RecordCount() <= f + 2 ? f + 2 : f;
        // Declared outside the loop, so a mark set by a BeforeShow handler stays in force for the
        // following rows until the handler changes it.
        QString marca;
        for (int32_t i = 1; i <= filas; ++i) {
            if (m_rstLista->Eof())
                break;
            vb::CollectionPtr fila = colDatos(m_rstLista->AbsolutePosition() + 1);
            if (fila) {
                // The host may change the row's values here or set its mark. A row that it empties
                // is not shown, while its record number stays used and the next record follows as
                // usual.
                emit BeforeShow(*fila, marca);
                if (fila->Count() > 0) {
                    // The list view's columns: those of the definition with a width of 0 or more, then
                    // the record number.
                    vb::Collection vista;
                    int j = 0;
                    // Entries and columns are paired by position. For widths 1000, -1 and 500 the
                    // list gets the first value, the third and the record number, which always
                    // passes and so comes last.
                    for (const auto& e : fila->Entries()) {
                        ++j;
                        const clsControlListaPtr c = Columna(m_Definicion, j);
                        if (e.key != kClave && c && c->lngAncho() < 0)
                            continue;
                        vista.Add(e.value);
                    }
                    QString icono;
                    if (marca == QLatin1String("*") || marca == QLatin1String("@")) {
                        // The pictures are attached when the first marked row turns up; a list
                        // without marks is left without icons.
                        if (!m_lsvLista->Icons()) {
                            m_lsvLista->SetIcons(m_iml);
                            m_lsvLista->SetSmallIcons(m_iml);
                        }
                        icono = marca == QLatin1String("*") ? QStringLiteral("MARCA_NIF") : QStringLiteral("MARCA_ERR");
                    }
                    m_clsLista->booAgregarFila(vista, QString(), icono, false, QString(), false, -1);
                }
            }
            m_rstLista->MoveNext();
        }
    });
}

vb::CollectionPtr ctrlLista::colDatos(int32_t p_lngRegistro)
{
    vb::CollectionPtr fila = vb::Collection::New();
    const bool leida = Paso("colDatos", [&] {
        for (int i = 0; i < m_rstLista->FieldCount(); ++i) {
            // Field i of the query is taken as column i + 1 of the definition, so the query must
            // give its fields in the definition's order. Fields beyond the definition are treated
            // as text.
            const clsControlListaPtr c = Columna(m_Definicion, i + 1);
            const int categoria = c ? booTipo(c->strOrigenDato()) : kCatTexto;
            const QVariant v = m_rstLista->Value(i);
            QVariant valor = v;
            // A Null shows as an empty cell, for numbers too, whereas CargarColeccionElemento
            // hands the host "0" for a Null number. Amounts get two decimals, and percentages as
            // many as the last character of their type says: "PR2" gives the format "##,##0.00".
            if (vb::IsNull(v))
                valor = QString();
            else if (categoria == kCatImporte)
                valor = vb::FormatNumber(vb::CCur(v), QStringLiteral("##,##0.00"));
            else if (categoria == kCatPorcentaje)
                valor = vb::FormatNumber(
                    vb::CDbl(v), QStringLiteral("##,##0.") +
                                     QString(std::max(0, int(vb::Val(c->strTipoDato().right(1)))), QLatin1Char('0')));
            fila->Add(valor, m_rstLista->Fields()[i].Name);
        }
        fila->Add(p_lngRegistro, kClave);
        // lngBuscarClave looks for record numbers among these elements, so a row missing here
        // could not be selected.
        m_colElementosPagina->Add(vb::ToVariant(fila));
    });
    // Null makes RellenarLista leave this row out and go on with the next.
    return leida ? fila : nullptr;
}

void ctrlLista::ActualizarContadorPaginas(int32_t p_lngPagina)
{
    // A page outside the range changes nothing. Therefore "previous" on the first page and "next"
    // on the last need no test of their own: they just load the same page again.
    if (p_lngPagina < 1 || p_lngPagina > m_lngNumPaginas)
        return;
    m_lngPaginaActual = p_lngPagina;
    m_txtPag->SetText(QStringLiteral("%1 / %2").arg(p_lngPagina).arg(m_lngNumPaginas));
}

void ctrlLista::cmdPrimero_Click()
{
    Paso("cmdPrimero_Click", [&] {
        ActualizarContadorPaginas(1);
        CargarElementos();
    });
}

void ctrlLista::cmdAnterior_Click()
{
    Paso("cmdAnterior_Click", [&] {
        ActualizarContadorPaginas(m_lngPaginaActual - 1);
        CargarElementos();
    });
}

void ctrlLista::cmdSiguiente_Click()
{
    Paso("cmdSiguiente_Click", [&] {
        ActualizarContadorPaginas(m_lngPaginaActual + 1);
        CargarElementos();
    });
}

void ctrlLista::cmdUltimo_Click()
{
    Paso("cmdUltimo_Click", [&] {
        ActualizarContadorPaginas(m_lngNumPaginas);
        CargarElementos();
    });
}

void ctrlLista::txtPag_KeyPress(int& KeyAscii)
{
    Callado([&] {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            const QString texto = m_txtPag->Text();
            const int barra = texto.indexOf(QLatin1Char('/'));
            // The box normally reads "3 / 12"; only the part before the slash counts, here 3. A
            // number typed alone is taken whole.
            const int32_t pagina = Redondear(vb::Val(barra >= 0 ? texto.left(barra) : texto));
            if (pagina > 0) {
                // A number past the end goes to the last page. Zero or a text without a number is
                // passed over above, and what was typed stays in the box.
                ActualizarContadorPaginas(pagina >= m_lngNumPaginas ? m_lngNumPaginas : pagina);
                CargarElementos();
            }
            return;
        }
        // Digits and backspace (8) go through, and one slash at most; setting the key to 0 below
        // swallows anything else.
        if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8)
            return;
        if (KeyAscii == '/' && !m_txtPag->Text().contains(QLatin1Char('/')))
            return;
        KeyAscii = 0;
    });
}

void ctrlLista::DeshabilitarControlLista()
{
    Paso("DeshabilitarControlLista", [&] {
        // Tells the next load that finds records to call HabilitarControlLista.
        m_booRehabilitar = true;
        m_lsvLista->SetEnabled(false);
        m_clsLista->Clear();
        m_cmdBuscar->SetEnabled(false);
        m_cmdOrden->SetEnabled(false);
        m_cmdImprimirLista->SetEnabled(false);
        HabilitarControlesDependientes(false);
        m_fraBotonera->SetVisible(false);
        m_lblNReg0->SetVisible(false);
        m_lblNReg1->SetCaption(QString());
        // The list takes over the hidden bar's space, unless it already did so for a recordset of
        // a single page.
        if (!m_booBotoneraOculta) {
            SetHeightLista(m_HeightLista + m_fraBotonera->Height());
            m_booBotoneraOculta = true;
        }
    });
}

void ctrlLista::HabilitarControlLista()
{
    Paso("HabilitarControlLista", [&] {
        m_lsvLista->SetEnabled(true);
        m_cmdBuscar->SetEnabled(true);
        m_cmdOrden->SetEnabled(true);
        m_cmdImprimirLista->SetEnabled(true);
        // The caption returns only if the host wants the record count shown; disabling had hidden
        // it regardless of that setting.
        m_lblNReg0->SetVisible(m_VisibleNReg);
        HabilitarControlesDependientes(true);
        // Takes back the height added when the bar was hidden. The bar itself is made visible
        // later by CargarDatos, and only if there is more than one page.
        if (m_booBotoneraOculta) {
            SetHeightLista(m_HeightLista - m_fraBotonera->Height());
            m_booBotoneraOculta = false;
        }
    });
}

// ---- Selection and keys -----------------------------------------------------------------------------

void ctrlLista::InicializarColecciones()
{
    m_colElementoAnterior = vb::Collection::New();
    m_colElementoSiguiente = vb::Collection::New();
    m_colElementoSeleccionado = vb::Collection::New();
}

bool ctrlLista::CargarColeccionElemento(vb::CollectionPtr& p_col, int32_t p_lngRegistro)
{
    // A number before the first record or after the last gives a null collection and still True:
    // the first record simply has no previous one. Callers must therefore test the collection and
    // not the result.
    if (!m_rstLista || p_lngRegistro < 1 || p_lngRegistro > m_rstLista->RecordCount()) {
        p_col = nullptr;
        return true;
    }
    p_col = vb::Collection::New();
    m_rstLista->MoveFirst();
    m_rstLista->Move(p_lngRegistro - 1);
    for (int i = 0; i < m_rstLista->FieldCount(); ++i) {
        // One silent step per field, so that a value that cannot be read or added leaves only
        // itself out.
        Callado([&] {
            const clsControlListaPtr c = Columna(m_Definicion, i + 1);
            const QString origen = c ? c->strOrigenDato() : m_rstLista->Fields()[i].Name;
            QVariant v = m_rstLista->Value(i);
            if (vb::IsNull(v)) {
                const int categoria = booTipo(origen);
                // Numbers, amounts and percentages read "0" for a Null, so a host can convert them
                // without a test; texts and dates read empty.
                v = (categoria == kCatNumero || categoria == kCatImporte || categoria == kCatPorcentaje)
                        ? QStringLiteral("0")
                        : QString();
            }
            p_col->Add(v, origen);
        });
    }
    return true;
}

void ctrlLista::RellenarElemento(int32_t p_lngRegistro)
{
    Paso("RellenarElemento", [&] {
        InicializarColecciones();
        // For record 1 of 5 the previous element is null and the next is record 2. With 0 nothing
        // is loaded and the three collections stay empty, which means that no record is selected.
        // The cursor ends wherever the last read left it.
        if (p_lngRegistro > 0 && CargarColeccionElemento(m_colElementoAnterior, p_lngRegistro - 1) &&
            CargarColeccionElemento(m_colElementoSiguiente, p_lngRegistro + 1))
            CargarColeccionElemento(m_colElementoSeleccionado, p_lngRegistro);
    });
    // Sent even when nothing is selected or the loading failed, so that the host can follow the
    // loss of the selection as well.
    emit ItemSelChange();
}

int32_t ctrlLista::lngBuscarClave(int32_t p_lngRegistro) const
{
    if (!m_colElementosPagina)
        return 0;
    // Gives the number back only if that record is on the page now shown, and 0 otherwise.
    for (const QVariant& v : *m_colElementosPagina) {
        const vb::CollectionPtr fila = vb::ToCollection(v);
        if (fila && fila->Contains(kClave) && vb::CLng(fila->Item(kClave)) == p_lngRegistro)
            return p_lngRegistro;
    }
    return 0;
}

void ctrlLista::lsvLista_ItemClick(forms::ListItem* Item)
{
    Paso("lsvLista_ItemClick", [&] {
        // The last subitem is the hidden column with the record number.
        const int32_t registro = Redondear(vb::Val(Item->SubItems(Item->SubItemCount())));
        m_lngRegistroSeleccionado = lngBuscarClave(registro);
    });
    // A click loads the element again even on the row already selected, so the host gets
    // ItemSelChange for every click.
    RellenarElemento(m_lngRegistroSeleccionado);
}

// The highlighted row of the page gives the selected record; with no row highlighted nothing is selected,
// so that Modify and Delete never act on a row the user does not see highlighted.
void ctrlLista::SeguirFilaResaltada()
{
    if (m_booRellenando || m_booTerminado)
        return;
    forms::ListItem* item = m_lsvLista->SelectedItem();
    // SelectedItem may name a row that is not highlighted, so the rows themselves are searched for
    // one that is.
    if (!item || !item->Selected()) {
        item = nullptr;
        for (forms::ListItem* i : m_lsvLista->Items().All())
            if (i->Selected()) {
                item = i;
                break;
            }
    }
    int32_t registro = 0;
    if (item)
        Callado([&] { registro = lngBuscarClave(Redondear(vb::Val(item->SubItems(item->SubItemCount())))); });
    // Nothing changes if the record is the same and its element is loaded, or if there is neither
    // record nor element. Without this test, highlighting the selected row again would read three
    // records and signal the host for nothing.
    const bool haySeleccion = m_colElementoSeleccionado && !m_colElementoSeleccionado->IsEmpty();
    if (registro == m_lngRegistroSeleccionado && haySeleccion == (registro > 0))
        return;
    m_lngRegistroSeleccionado = registro;
    RellenarElemento(registro);
}

void ctrlLista::SeleccionarFilaLista(int32_t p_lngNum)
{
    Callado([&] {
        int32_t p = lngFilasPagina();
        // Matches the single page of up to f + 2 rows that RellenarLista shows; otherwise records
        // 8 and 9 of 9, at 7 a page, would be sought on a second page that does not exist.
        if (m_rstLista && m_rstLista->IsOpen() && m_rstLista->RecordCount() <= p + 2)
            p += 2;
        // With 7 rows a page, record 15 is page 2 + 1 = 3, row 1, and record 14 is page 2, row 7:
        // a remainder of 0 means the last row of a full page.
        const int32_t pagina = p_lngNum / p + (p_lngNum % p != 0 ? 1 : 0);
        const int32_t posicion = p_lngNum % p != 0 ? p_lngNum % p : p;
        if (pagina != m_lngPaginaActual) {
            ActualizarContadorPaginas(pagina);
            CargarElementos();
        }
        // Has its own silent step, so that a list that cannot take the focus still gets its row
        // highlighted.
        Callado([&] { m_lsvLista->SetFocus(); });
        forms::ListItem* item = m_lsvLista->Items().Item(posicion);
        item->SetSelected(true);
        item->EnsureVisible();
    });
}

vb::CollectionPtr ctrlLista::colValoresPosicion(const vb::CollectionPtr& p_colValores) const
{
    if (p_colValores && p_colValores->Count() > 0)
        return p_colValores;
    // Without values from the caller the selected record is used, then the next, then the
    // previous, whichever is the first to hold anything. So when no record is selected, the list
    // can still go to a neighbour.
    for (const vb::CollectionPtr& c : {m_colElementoSeleccionado, m_colElementoSiguiente, m_colElementoAnterior})
        if (c && c->Count() > 0)
            return c;
    return nullptr;
}

void ctrlLista::Posicionar(const vb::CollectionPtr& p_colValores)
{
    const vb::CollectionPtr valores = colValoresPosicion(p_colValores);
    // Without key columns a record cannot be told from another, so the list stays where it is.
    if (!valores || valores->Count() == 0 || !booHayRegistros() || !m_colClaves || m_colClaves->Count() == 0)
        return;
    // The key columns with their values as typed values (numbers as numbers, dates as dates, texts as
    // texts); a Null value takes no part.
    QStringList campos;
    QVariantList tipados;
    const bool completos = Paso("Posicionar", [&] {
        for (const QVariant& k : *m_colClaves) {
            const QString campo = vb::CStr(k);
            const QVariant v = valores->Item(campo);
            if (vb::IsNull(v))
                continue;
            QVariant tipado = v;
            // Element values may be texts, as a Null number that was replaced by "0", and the
            // search compares typed values. A text that is no number or no date is passed on as it
            // is.
            switch (booTipo(campo)) {
            case kCatNumero:
            case kCatImporte:
            case kCatPorcentaje:
                if (v.typeId() == QMetaType::QString && vb::IsNumeric(v))
                    tipado = vb::CDbl(v);
                break;
            case kCatFecha:
                if (v.typeId() == QMetaType::QString && vb::IsDate(v.toString()))
                    tipado = vb::CDate(v.toString());
                break;
            default:
                tipado = vb::CStr(v);
                break;
            }
            campos << campo;
            tipados << tipado;
        }
    });
    // If one key value could not be had, searching by the rest might stop at a different record,
    // so no search is made.
    if (!completos)
        return;
    Paso("BuscarPosicion", [&] {
        // If no record has the key, the selection keeps its number, and the calls below highlight
        // and load the record at that position.
        if (booHayRegistros() && m_rstLista->FindFirst(campos, tipados)) {
            m_lngRegistroSeleccionado = m_rstLista->AbsolutePosition() + 1;
            CargarElementos();
        }
    });
    // Also turns to the record's page where that is not the one shown; CargarElementos above
    // refilled only the current page.
    SeleccionarFilaLista(m_lngRegistroSeleccionado);
    RellenarElemento(m_lngRegistroSeleccionado);
}

void ctrlLista::InicializarColeccionSeleccion(vb::Collection& p_colSeleccion) const
{
    if (!m_colClaves)
        return;
    // Adds the names of the key fields as values, without keys of their own;
    // ModificarCampoElementoSel is what stores a value under a field's name.
    for (const QVariant& k : *m_colClaves)
        Callado([&] { p_colSeleccion.Add(k); });
}

void ctrlLista::ModificarCampoElementoSel(vb::Collection& p_colSeleccion, const QString& p_strClave,
                                          const QString& p_strValor) const
{
    // A key can be present only once, so the old entry has to go first. The new one is added at
    // the end, which changes its position in the collection.
    if (p_colSeleccion.Contains(p_strClave))
        p_colSeleccion.Remove(p_strClave);
    Callado([&] { p_colSeleccion.Add(p_strValor, p_strClave); });
}

void ctrlLista::AddControlDependiente(const QString& p_strNombre, int p_intIndex)
{
    Callado([&] {
        vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(p_strNombre, QStringLiteral("NOMBRE"));
        entrada->Add(p_intIndex, QStringLiteral("INDEX"));
        m_colDependientes->Add(vb::ToVariant(entrada));
    });
}

void ctrlLista::HabilitarControlesDependientes(bool p_booHabilitar)
{
    if (!m_objFormulario || !m_colDependientes)
        return;
    // One silent step per control: a name that the form does not have leaves the others
    // unaffected.
    for (const QVariant& v : *m_colDependientes)
        Callado([&] {
            const vb::CollectionPtr entrada = vb::ToCollection(v);
            const QString nombre = entrada->ItemText(QStringLiteral("NOMBRE"));
            const int indice = vb::CInt(entrada->Item(QStringLiteral("INDEX")));
            forms::Control* c = m_objFormulario->FindControl(nombre, indice);
            // An index of 0 or less may belong to a control that is not part of an array, so it is
            // looked for again by name alone.
            if (!c && indice <= 0)
                c = m_objFormulario->FindControl(nombre);
            if (c)
                c->Set(QStringLiteral("Enabled"), p_booHabilitar);
        });
}

// ---- Printout ---------------------------------------------------------------------------------------

// The text of a cell as printed: amounts with two decimals, percentages with the decimals their type
// names; a text that is no number stays as it is.
QString ctrlLista::strFormatoImpresion(const QVariant& p_varValor, int p_intColumna) const
{
    const QString texto = vb::IsNull(p_varValor) ? QString() : vb::CStr(p_varValor);
    const clsControlListaPtr c = Columna(m_Definicion, p_intColumna);
    // The printout reads raw values from the recordset, so amounts and percentages are formatted
    // here and not in colDatos. Blank texts, non-numeric values and positions without a column are
    // returned unformatted.
    if (!c || texto.trimmed().isEmpty() || !vb::IsNumeric(p_varValor))
        return texto;
    switch (booTipo(c->strOrigenDato())) {
    case kCatImporte:
        return vb::FormatNumber(vb::CCur(p_varValor), QStringLiteral("##,##0.00"));
    case kCatPorcentaje:
        return vb::FormatNumber(vb::CDbl(p_varValor),
                                QStringLiteral("##,##0.") +
                                    QString(std::max(0, int(vb::Val(c->strTipoDato().right(1)))), QLatin1Char('0')));
    default:
        return texto;
    }
}

void ctrlLista::cmdImprimirLista_Click()
{
    // Sent before anything is read, so a handler can still set the titles or the totals for this
    // printout.
    emit BeforePrint();
    if (!m_rstLista)
        return;
    QCoreApplication::processEvents();
    // Without a printer the printout would fail at every step: one box says why, and nothing is asked.
    if (!forms::HasPrinter()) {
        vb::MsgBox(ListText(123 + m_intDesplazamientoIdioma), vb::vbOKOnly | vb::vbExclamation, m_strTituloImpresion);
        return;
    }
    if (vb::MsgBox(ListText(119 + m_intDesplazamientoIdioma), vb::vbYesNo, m_strTituloImpresion) != vb::vbYes)
        return;
    vb::CollectionPtr filas;
    // All the records are read, not just the page shown. The cursor is left at the end, which does
    // no harm because loading a page places it again.
    Paso("cmdImprimirLista_Click", [&] { filas = colRecuperarRegistros(m_rstLista, -1); });
    // Print jobs are listed under the report's title.
    const QString titulo = forms::App::Title();
    if (!m_strTituloImpresion.trimmed().isEmpty())
        forms::App::SetTitle(m_strTituloImpresion);
    else if (!m_strSubTituloImpresion.trimmed().isEmpty())
        forms::App::SetTitle(m_strSubTituloImpresion);
    // If reading failed, an empty collection is printed: the heading without rows. An
    // m_TipoImpresion of 0 means landscape.
    ImprimirListado(filas ? filas : vb::Collection::New(), m_TipoImpresion == 0);
    // The application's own title returns after the job; it was only borrowed to name it.
    forms::App::SetTitle(titulo);
}

void ctrlLista::ImprimirListado(const vb::CollectionPtr& p_colFilas, bool p_booApaisado)
{
    using basLista::strAjustar;
    // Each part of the printout runs on its own, so an error in one line shows a box and the lines
    // after it are still printed.
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            vb::MsgBox(vb::ErrDescription(e), vb::vbOKOnly | vb::vbCritical, QStringLiteral("Imprimir ListView"));
        }
    };
    const int32_t tamaño = m_intTamañoFuenteImpresion;
    forms::Screen::SetMousePointer(forms::vbHourglass);
    paso([&] {
        forms::CurrentPrinter().SetOrientation(p_booApaisado ? forms::vbPRORLandscape : forms::vbPRORPortrait);
    });
    const int columnas = m_Definicion ? m_Definicion->Count() : 0;
    // Printing takes two passes: the first formats all the rows to find widths and totals, the
    // second prints. The widths must be final before the heading goes out.
    QList<int> anchos;
    QList<vb::Currency> totales;
    QList<QStringList> lineas; // the heading, then each row as printed: its mark, then its cells
    QStringList cabecera;
    for (int k = 1; k <= columnas; ++k) {
        const clsControlListaPtr c = Columna(m_Definicion, k);
        // The definition's longest text is the least width. The caption is not measured, so one
        // longer than the column's values and this minimum is cut when printed.
        anchos << c->intMaxLong();
        totales << vb::Currency();
        cabecera << c->strEtiqueta();
    }
    lineas << cabecera;
    QString marca;
    for (const QVariant& v : *p_colFilas) {
        paso([&] {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            emit BeforeShow(*fila, marca);
            // The mark takes place 0, so cell k stands at index k. The heading has no mark and its
            // cell k stands at k - 1, hence the two ways of reading below.
            QStringList linea{marca};
            for (int k = 1; k <= columnas; ++k) {
                const QVariant valor = k <= fila->Count() ? fila->Item(k) : QVariant(QString());
                // The column is as wide as its widest value as printed.
                const QString texto = strFormatoImpresion(valor, k);
                anchos[k - 1] = std::max(anchos[k - 1], int(texto.trimmed().size()));
                // Blank cells add nothing to a total. The columns to add up are named by source
                // field, compared without regard to case or outer blanks.
                if (m_colTotalesImpresion && !texto.trimmed().isEmpty()) {
                    // Each value is rounded to two decimals before it is added, so the total
                    // agrees with the amounts as printed: 0.126 twice gives 0.13 + 0.13 = 0.26,
                    // not the 0.25 that rounding 0.252 would give.
                    const QString origen = Columna(m_Definicion, k)->strOrigenDato().trimmed().toUpper();
                    for (const QVariant& t : *m_colTotalesImpresion)
                        if (vb::CStr(t).trimmed().toUpper() == origen)
                            totales[k - 1] = totales[k - 1] + vb::RoundHalfAwayFromZero(vb::CCur(valor), 2);
                }
                linea << texto;
            }
            lineas << linea;
        });
    }
    QString separador;
    for (int j = 0; j < lineas.size(); ++j) {
        paso([&] {
            const QStringList& linea = lineas[j];
            const bool esCabecera = j == 0;
            QString cuerpo = esCabecera ? QString() : strAjustar(linea[0], 0, 1);
            for (int k = 1; k <= columnas; ++k) {
                const clsControlListaPtr c = Columna(m_Definicion, k);
                // Columns of width 0 or less are not printed, although they were measured above so
                // that the positions stay in step with the definition.
                if (c->lngAncho() <= 0)
                    continue;
                const QString celda = esCabecera ? linea[k - 1] : linea[k];
                cuerpo += QLatin1Char(' ') + strAjustar(celda, lngAlinearColumna(c->strAlineacion()), anchos[k - 1]);
            }
            if (esCabecera) {
                // Set once from the heading, which is the first line, and used again around the
                // totals; ImprimirTitulo gets its length as the width of the page.
                separador = QString(cuerpo.size() + 10, QLatin1Char('-'));
                VUV_IMP::ImprimirCadena(true, separador, tamaño);
                if (!m_strTituloImpresion.isEmpty()) {
                    ImprimirTitulo(int(separador.size()));
                    VUV_IMP::ImprimirCadena(true, QString(), tamaño);
                    VUV_IMP::ImprimirCadena(true, separador, tamaño);
                }
                VUV_IMP::ImprimirCadena(true, QStringLiteral("     ") + cuerpo, tamaño);
                VUV_IMP::ImprimirCadena(true, separador, tamaño);
                VUV_IMP::ImprimirCadena(true, QString(), tamaño);
            } else {
                VUV_IMP::ImprimirCadena(false, strAjustar(QString::number(j), 1, 4) + QLatin1Char('.') + cuerpo,
                                        tamaño);
            }
        });
    }
    // Totals need at least one row besides the heading.
    if (lineas.size() > 1 && m_colTotalesImpresion && m_colTotalesImpresion->Count() > 0) {
        paso([&] {
            QString cuerpo;
            for (int k = 1; k <= columnas; ++k) {
                if (Columna(m_Definicion, k)->lngAncho() <= 0)
                    continue;
                // A total of zero prints blank, and so do the columns without totals, which were
                // never added to.
                const vb::Currency total = totales[k - 1];
                const QString texto =
                    total == vb::Currency() ? QString() : vb::FormatNumber(total, QStringLiteral("##,##0.00"));
                cuerpo += QLatin1Char(' ') + strAjustar(texto, lngAlinearColumna(QStringLiteral("D")), anchos[k - 1]);
            }
            VUV_IMP::ImprimirCadena(true, QString(), tamaño);
            VUV_IMP::ImprimirCadena(true, separador, tamaño);
            VUV_IMP::ImprimirCadena(true, QStringLiteral("     ") + cuerpo, tamaño);
            VUV_IMP::ImprimirCadena(true, separador, tamaño);
        });
    }
    // Has its own step, so the document is closed even if lines before it failed.
    paso([&] { forms::CurrentPrinter().EndDoc(); });
    forms::Screen::SetMousePointer(forms::vbDefault);
}

void ctrlLista::ImprimirTitulo(int p_intLargo)
{
    using basLista::strAjustar;
    Paso("ImprimirTitulo", [&] {
        const int32_t tamaño = m_intTamañoFuenteImpresion;
        const QDateTime ahora = vb::Now();
        const QString fecha = vb::CStr(QVariant(ahora.date()));
        const QString hora = vb::FormatTime(ahora.time());
        // The width shared by the three values: the date's length, or the model's if that is
        // longer. It puts the colons of date, time and model under one another when each line is
        // pushed to the right edge.
        int n = int(fecha.size());
        if (m_strTituloModelo.size() > n)
            n = int(m_strTituloModelo.trimmed().size());
        // "Fecha : 30/06/2013": labels of six characters, values right-aligned under one another.
        auto etiqueta = [&](int numero, const QString& valor) {
            const QString texto = ListText(numero + m_intDesplazamientoIdioma);
            return texto.leftJustified(6, QLatin1Char(' ')) + QStringLiteral(": ") +
                   valor.rightJustified(n, QLatin1Char(' '));
        };
        VUV_IMP::ImprimirCadena(true, strAjustar(etiqueta(120, fecha), 1, p_intLargo), tamaño);
        const QString t = m_strTituloImpresion.trimmed().toUpper();
        const QString h = strAjustar(etiqueta(121, hora), 1, p_intLargo);
        // Title and time share a line. The title replaces as many of the line's leading characters
        // as it takes, so the time keeps its place at the right: in a width of 60 a title of 20
        // fills 30 with its indent, and characters 30 to 59 follow. A title too long for the
        // indent starts at the edge.
        const QString linea = t.size() + 10 <= p_intLargo ? QString(10, QLatin1Char(' ')) + t + h.mid(t.size() + 10)
                                                          : t + h.mid(t.size());
        VUV_IMP::ImprimirCadena(true, linea, tamaño);
        VUV_IMP::ImprimirCadena(true, strAjustar(etiqueta(122, m_strTituloModelo), 1, p_intLargo), tamaño);
        const QString sub = m_strSubTituloImpresion.trimmed().toUpper();
        if (!sub.isEmpty()) {
            QString s = strAjustar(sub, 0, p_intLargo);
            if (sub.size() + 10 <= p_intLargo)
                s = QString(10, QLatin1Char(' ')) + s;
            VUV_IMP::ImprimirCadena(true, s, tamaño);
        }
    });
}

// ---- INI files --------------------------------------------------------------------------------------

QString ctrlLista::INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                     const QString& p_defecto) const
{
    QString valor;
    // If reading raises an error the result is empty and not p_defecto.
    Callado([&] { valor = win::ReadProfileString(p_fichero, p_seccion, p_entrada, p_defecto, 255); });
    return valor;
}

int16_t ctrlLista::INI_intEscribirString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                         const QString& p_valor) const
{
    int16_t resultado = 0;
    // 1 means written; 0 covers both a refused write and an error.
    Callado([&] { resultado = win::WriteProfileString(p_fichero, p_seccion, p_entrada, p_valor) ? 1 : 0; });
    return resultado;
}

// ---- Sort order -------------------------------------------------------------------------------------

// False, after its box, when no INI file was given.
bool ctrlLista::booFicheroINI()
{
    if (!m_FicheroINI.trimmed().isEmpty())
        return true;
    vb::MsgBox(QStringLiteral("Debe indicar primero el Fichero INI del programa."), vb::vbExclamation,
               QStringLiteral("CtrlLista"));
    return false;
}

vb::CollectionPtr ctrlLista::Orden()
{
    if (!booFicheroINI())
        return nullptr;
    // Starts from the order held in memory; a stored count other than "0" replaces it with the
    // order in the file. Without an INI file the method has already returned null, even if an
    // order was assigned.
    vb::CollectionPtr orden = m_colOrdenActual;
    Callado([&] {
        const QString numero = INI_strLeerString(m_FicheroINI, QStringLiteral("CONF_") + m_strNombreLista,
                                                 QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
        if (numero != QLatin1String("0"))
            orden = ObtenerColeccionINI(vb::CInt(vb::Val(numero)));
    });
    return orden;
}

// The stored order. Its texts reach the query's "order by": a field that is no column of the list is
// left out and a direction other than ASC or DESC reads as ASC.
vb::CollectionPtr ctrlLista::ObtenerColeccionINI(int16_t p_intNumero)
{
    vb::CollectionPtr orden = vb::Collection::New();
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    // One step per entry, so an entry that cannot be read shows its box and the others still
    // count.
    for (int i = 1; i <= p_intNumero; ++i)
        Paso("ObtenerColeccionINI", [&] {
            // A missing entry reads as "0", which the comparison with the columns below rejects
            // unless a column has that name.
            const QString campo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("CAMPO_%1").arg(i), QStringLiteral("0"))
                    .trimmed();
            if (campo.isEmpty())
                return;
            bool columna = false;
            if (m_Definicion)
                for (const QVariant& v : *m_Definicion) {
                    const clsControlListaPtr c = vb::ToObjectAs<clsControlLista>(v);
                    // Field names are compared without regard to case.
                    columna = columna || (c && c->strOrigenDato().compare(campo, Qt::CaseInsensitive) == 0);
                }
            if (!columna)
                return;
            QString tipo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("ORDEN_%1").arg(i), QStringLiteral("0"))
                    .trimmed()
                    .toUpper();
            if (tipo != QLatin1String("DESC"))
                tipo = QStringLiteral("ASC");
            vb::CollectionPtr entrada = vb::Collection::New();
            // Same layout as clsControlLista::booEstablecerOrden builds, field first and direction
            // second, because Ordenar and SetOrden read entries by position.
            entrada->Add(campo, QStringLiteral("CAMPO"));
            entrada->Add(tipo, QStringLiteral("TIPO_ORDEN"));
            orden->Add(vb::ToVariant(entrada));
        });
    return orden;
}

void ctrlLista::SetOrden(const vb::CollectionPtr& p_colOrden)
{
    // Kept in memory even if no INI file was given or nothing is stored below.
    m_colOrdenActual = p_colOrden;
    if (!booFicheroINI())
        return;
    // The order is stored once the user has chosen one with the sort button.
    if (!m_booOrdenUsuario)
        return;
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    Callado([&] {
        // A null order stores a count of 0, after which Orden goes by the one in memory.
        const int n = p_colOrden ? p_colOrden->Count() : 0;
        INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QString::number(n));
        // Two entries fill CAMPO_1, ORDEN_1, CAMPO_2 and ORDEN_2. Entries left in the file by an
        // earlier, longer order are not removed, but the count keeps them from being read.
        for (int i = 1; i <= n; ++i) {
            const vb::CollectionPtr entrada = p_colOrden->ItemCollection(i);
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("CAMPO_%1").arg(i), vb::CStr(entrada->Item(1)));
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("ORDEN_%1").arg(i), vb::CStr(entrada->Item(2)));
        }
    });
}

bool ctrlLista::booEstablecerOrden(const QString& p_strCampo, const vb::CollectionPtr& p_colOrden,
                                   const QString& p_strTipoOrden)
{
    if (!booFicheroINI())
        return false;
    bool establecido = false;
    Paso("booEstablecerOrden", [&] {
        // Any value stored for this list in that section stops the host's order, and the method
        // returns False without changing anything.
        if (!INI_strLeerString(m_FicheroINI, QStringLiteral("CONFIGURACIONLISTAS"), m_strNombreLista, QString())
                 .trimmed()
                 .isEmpty())
            return;
        // With a collection given, the new field is added after those already in it, so successive
        // calls on the same collection build an order of several fields. Without one, the order
        // starts with this field alone.
        const vb::CollectionPtr orden = p_colOrden ? p_colOrden : vb::Collection::New();
        clsControlLista entrada;
        if (!entrada.booEstablecerOrden(p_strCampo, orden, p_strTipoOrden))
            return;
        SetOrden(orden);
        establecido = true;
    });
    return establecido;
}

frmListaOrdenar* ctrlLista::Ordenador() const
{
    return m_frmOrdenar.data();
}

// The sort button: the user chooses the order in the dialog; from now on every order assigned is stored
// in the INI file. On Accept the list is reloaded in the new order with the same record selected.
void ctrlLista::cmdOrden_Click()
{
    // The dialog is already open; a second click opens no other.
    if (m_frmOrdenar)
        return;
    auto frm = std::make_unique<frmListaOrdenar>();
    m_frmOrdenar = frm.get();
    m_colCamposOrdenables = vb::Collection::New();
    m_booOrdenUsuario = true;
    Callado([&] {
        frm->SetintIdioma(m_intDesplazamientoIdioma);
        frm->SetcolDefinicion(m_Definicion);
        frm->SetCamposOrdenables(m_colCamposOrdenables);
    });
    // Silent, so that a stored order that cannot be read still lets the dialog open without one.
    Callado([&] {
        const vb::CollectionPtr orden = Orden();
        if (orden && orden->Count() > 0) {
            frm->SetOrden(orden);
            frm->SetbooOrdenEstablecido(true);
        }
    });
    Callado([&] { booObtenerCamposVisibles(*m_colCamposOrdenables); });
    Callado([&] {
        frm->Show(forms::vbModal);
        forms::DoEvents();
    });
    // The control may have been closed down while the dialog was open, so the flag is tested
    // before the list is touched.
    if (frm->booAceptar() && !m_booTerminado)
        Callado([&] {
            SetOrden(frm->Orden());
            // A copy is taken because CargarDatos loads the record at the old position, which
            // under the new order is usually another one. Posicionar then finds the user's record
            // by its key.
            const vb::CollectionPtr guardado =
                m_colElementoSeleccionado ? std::make_shared<vb::Collection>(*m_colElementoSeleccionado) : nullptr;
            // The page counter is left alone, since Posicionar turns to the page on which the
            // record now stands.
            CargarDatos(true, false);
            m_colElementoSeleccionado = guardado;
            Posicionar(guardado);
        });
    // Cleared before the dialog is destroyed, so that Ordenador does not hand out a dialog that is
    // going away.
    m_frmOrdenar = nullptr;
    frm.reset();
}

// ---- Search -----------------------------------------------------------------------------------------

frmListaBuscar* ctrlLista::Buscador() const
{
    return m_frmBuscar.data();
}

QString ctrlLista::intBuscarCadena(QString& texto, QString& valor, int modo) const
{
    // Both texts are changed in place; for the caller this means that its search text comes back
    // trimmed and in capitals.
    texto = texto.trimmed().toUpper();
    valor = valor.trimmed().toUpper();
    // Mode 0 finds the text anywhere, 1 asks for the whole value and 2 for its beginning. Mode 0
    // answers the place counted from 1: "ana" in "Mariana" gives 5. An empty search text matches
    // any value in modes 0 and 2, and only an empty value in mode 1.
    switch (modo) {
    case 0:
        return QString::number(valor.indexOf(texto, 0, Qt::CaseInsensitive) + 1);
    case 1:
        return valor == texto ? QStringLiteral("1") : QStringLiteral("0");
    case 2:
        return valor.startsWith(texto, Qt::CaseInsensitive) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

// Waits, with the windows working, until the dialog's state is no longer p_intEstado (or the dialog is
// gone).
void ctrlLista::EsperaActiva(frmListaBuscar& p_frm, int p_intEstado)
{
    QPointer<frmListaBuscar> frm(&p_frm);
    // Must come before the wait: if the state has already changed, its signal is past and the loop
    // would not be ended by it.
    if (frm->Estado() != p_intEstado)
        return;
    QEventLoop bucle;
    // A state signal that leaves the state as it was does not end the wait.
    auto fin = [&] {
        if (!frm || frm->Estado() != p_intEstado)
            bucle.quit();
    };
    connect(frm, &frmListaBuscar::EstadoCambiado, &bucle, fin);
    // Ends the wait if the dialog is destroyed without having changed its state.
    connect(frm, &QObject::destroyed, &bucle, &QEventLoop::quit);
    bucle.exec();
}

void ctrlLista::Buscar(QString& p_strTexto, const QString& p_strOrigen, int p_intModo, bool p_booSiguiente)
{
    Paso("Buscar", [&] {
        if (!booHayRegistros())
            return;
        if (p_booSiguiente) {
            // "Next" has no starting point without a selected record.
            if (m_lngRegistroSeleccionado < 1)
                return;
            // Goes to the selected record, whose position is one less than its number, and then
            // one further, so the same hit is not found again.
            m_rstLista->SetAbsolutePosition(m_lngRegistroSeleccionado - 1);
            m_rstLista->MoveNext();
        } else {
            m_rstLista->MoveFirst();
        }
        const int campo = m_rstLista->FieldIndex(p_strOrigen);
        // The query does not return that field, so there is nothing to search.
        if (campo < 0)
            return;
        // Runs to the last record and does not start over. Without a hit the selection and the
        // page stay as they were.
        for (; !m_rstLista->Eof(); m_rstLista->MoveNext()) {
            // The raw value is compared, not the formatted cell: an amount is searched as CStr
            // writes it.
            const QVariant v = m_rstLista->Value(campo);
            QString valor = vb::IsNull(v) ? QString() : vb::CStr(v);
            if (vb::Val(intBuscarCadena(p_strTexto, valor, p_intModo)) > 0) {
                // The number has to be taken before CargarElementos moves the cursor, and for the
                // same reason the search ends here instead of continuing the loop.
                m_lngRegistroSeleccionado = m_rstLista->AbsolutePosition() + 1;
                CargarElementos();
                SeleccionarFilaLista(m_lngRegistroSeleccionado);
                return;
            }
        }
    });
}

void ctrlLista::cmdBuscar_Click()
{
    if (m_frmBuscar)
        return;
    auto frm = std::make_unique<frmListaBuscar>();
    m_frmBuscar = frm.get();
    // The dialog starts with the text, field and match mode of the last search. It is shown
    // without being modal, so the user can work with the list between searches.
    Callado([&] {
        frm->SetstrTextoBusqueda(m_strTextoBusqueda);
        frm->SetintIndexCampo(m_intIndexCampo);
        frm->SetintIndexCoincidir(m_intIndexCoincidir);
        frm->SetcolCampos(m_Definicion);
        frm->SetintIdioma(m_intDesplazamientoIdioma);
        frm->Show();
    });
    // Each round waits for the user's choice, carries it out and goes back to waiting, until the
    // dialog is closed or the control is shut down.
    for (;;) {
        Callado([&] { EsperaActiva(*frm, frmListaBuscar::kEsperando); });
        const int estado = frm->Estado();
        // Read before the test for closing, so that even the last entries are kept for the next
        // time.
        m_strTextoBusqueda = frm->strTextoBusqueda();
        m_intIndexCampo = frm->intIndexCampo();
        m_intIndexCoincidir = frm->intIndexCoincidir();
        if (estado == frmListaBuscar::kCerrado || m_booTerminado)
            break;
        if (estado == frmListaBuscar::kBuscarPrimero || estado == frmListaBuscar::kBuscarSiguiente) {
            // The dialog counts fields from 0, the definition from 1.
            const clsControlListaPtr c = Columna(m_Definicion, m_intIndexCampo + 1);
            if (c)
                Buscar(m_strTextoBusqueda, c->strOrigenDato(), m_intIndexCoincidir,
                       estado == frmListaBuscar::kBuscarSiguiente);
            // The text as searched (trimmed, in capitals) is what the dialog shows next time.
            frm->SetstrTextoBusqueda(m_strTextoBusqueda);
        }
        // Without this the next wait would return at once and the same search would run over and
        // over.
        frm->SetEstado(frmListaBuscar::kEsperando);
        Callado([&] { frm->Window()->activateWindow(); });
    }
    Callado([&] {
        if (frm->IsLoaded())
            frm->Unload();
    });
    // Cleared before the dialog is destroyed; from here on TerminarBusqueda finds no search open.
    m_frmBuscar = nullptr;
    frm.reset();
    // What waited for the end of the search runs after this handler has returned.
    if (m_finBusqueda)
        QMetaObject::invokeMethod(this, std::exchange(m_finBusqueda, {}), Qt::QueuedConnection);
    if (m_booTerminado || !booHayRegistros())
        return;
    // The hit becomes the selection, as a click on its row.
    Callado([&] {
        if (forms::ListItem* item = m_lsvLista->SelectedItem())
            lsvLista_ItemClick(item);
    });
}

void ctrlLista::TerminarBusqueda(std::function<void()> p_fin)
{
    // With no search open there is nothing to wait for, and the function runs at once.
    if (!m_frmBuscar) {
        if (p_fin)
            p_fin();
        return;
    }
    // Stored before the dialog is told to close, so that cmdBuscar_Click finds it once its wait
    // ends. Only one function is held: a second call before then replaces the first.
    m_finBusqueda = std::move(p_fin);
    m_frmBuscar->SetEstado(frmListaBuscar::kCerrado);
}

} // namespace DEKOR_2012_ListaPaginada
