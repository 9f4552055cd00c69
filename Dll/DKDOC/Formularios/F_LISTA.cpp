/*
 * Fills a grid with the stored documents of one kind and lets the user pick, reorder or print
 * them. Inicializar must come before MostrarModal, because Form_Load reads the kind, the NIF and
 * the language that it stores. Form_Load sets up the grid controller and makes the first load; the
 * order button reloads through CargarLista. The buttons and the double click act on the row the
 * controller holds as selected, and a choice is left in lngSecuencia before the window unloads.
 * ClaseLista supplies the names and message numbers that loading and printing share.
 */
#include "DKDOC/Formularios/F_LISTA.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/VUV_FOR.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_GPAN/clsControladorGrid.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;

// The grid over the window's width; print and order at the bottom left, choose and exit at the
// bottom right. Tab order: the grid, then buttons 2, 3, 0 and 1.
constexpr forms::ControlDef kControlesLista[] = {
    {"grdLista",
     -1,
     FlexGrid,
     {},
     {120, 120, 8985, 4395},
     {{"Cols", 8}, {"FixedCols", 0}, {"FixedRows", 1}, {"Rows", 2}, {"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {}, {240, 4620, 1560, 435}, {{"Caption", "&Imprimir listado_"}, {"TabIndex", 3}}},
    {"cmd", 1, CommandButton, {}, {1820, 4620, 1920, 435}, {{"Caption", "&Ordenar por NIF _"}, {"TabIndex", 4}}},
    {"cmd", 2, CommandButton, {}, {6735, 4620, 1115, 435}, {{"Caption", "&Modificar_"}, {"TabIndex", 1}}},
    {"cmd", 3, CommandButton, {}, {7890, 4620, 1115, 435}, {{"Caption", "&Salir_"}, {"TabIndex", 2}}},
};

constexpr F_LISTA::Clase kRequerimientos = {"LST_REQ", "LISTA_REQUERIMIENTO", 5, 6};
constexpr F_LISTA::Clase kRectificaciones = {"LST_RECT", "LISTA_RECTIFICACION", 7, 8};
constexpr F_LISTA::Clase kRecursos = {"LST_RECU", "LISTA_RECURSO", 9, 10};

// Column widths and alignments (1 left-centred, 7 right-centred); the period in the user's
// language, the document number only for the requirement responses.
struct ColumnaLista {
    // Width in twips; a column of width 0 stays in the grid without being seen and is not widened
    // after the load.
    int32_t ancho;
    int32_t alineacion;
};

const vb::Componente& ComponenteLista()
{
    return DKDOC::VARGLOBAL::Componente();
}

// The text of message p_lngCodigo in the window's language; captions and printed titles both come
// from here.
QString MensajeLista(int32_t p_lngCodigo, const QString& p_strIdioma)
{
    return vb::Establecido(DKDOC::VARGLOBAL::Instance().objGestorMensajes)
        .strMensaje(QStringLiteral("PAN"), p_lngCodigo, p_strIdioma);
}

} // namespace

const forms::ControlTable F_LISTA::Controles = kControlesLista;
DEKOR_REGISTER_WINDOW(F_LISTA);

F_LISTA::F_LISTA()
    : Form(QStringLiteral("F_LISTA")),
      m_Controlador(std::make_unique<DKLIB_GPAN::clsControladorGrid>(DKLIB_GPAN::ComponenteDKDOC_GPAN()))
{
    SetCaption(QStringLiteral("Documentos guardados_"));
    SetClientSize(9135, 5190);
    SetStartUpPosition(forms::vbStartUpScreen);
    // With key preview the form gets a key before the control that has the focus, which is what
    // lets Form_KeyPress treat Enter the same way everywhere in the window.
    SetKeyPreview(true);
    Build(Controles);
    On("cmd_Click", &F_LISTA::cmd_Click);
    On("grdLista_DblClick", &F_LISTA::grdLista_DblClick);
    On("grdLista_SelChange", &F_LISTA::grdLista_SelChange);
}

// Defined here because the header only forward-declares clsControladorGrid, and the unique_ptr
// needs the complete type to delete it.
F_LISTA::~F_LISTA() = default;

forms::FlexGrid& F_LISTA::grdLista() const
{
    return CtlAs<forms::FlexGrid>(QStringLiteral("grdLista"));
}

forms::CommandButton& F_LISTA::cmd(int p_intIndice) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), p_intIndice);
}

// The kind's entry, tested in the order requirement, rectification, appeal, so the first flag set
// wins. With no flag set there is no list to show and the call raises errInvalidCall.
const F_LISTA::Clase& F_LISTA::ClaseLista() const
{
    if (m_booRequerimiento)
        return kRequerimientos;
    if (m_booRectificacion)
        return kRectificaciones;
    if (m_booRecurso)
        return kRecursos;
    vb::Raise(vb::errInvalidCall);
}

// Only stores its arguments; nothing is read from the database until Form_Load runs. A blank NIF
// means the documents of every NIF.
void F_LISTA::Inicializar(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso, const QString& p_strNif,
                          const QString& p_strTitulo, const QString& p_strIdioma)
{
    m_strIdioma = p_strIdioma;
    m_strNif = p_strNif;
    m_strTitulo = p_strTitulo;
    m_booRectificacion = p_booRectificacion;
    m_booRequerimiento = p_booRequerimiento;
    m_booRecurso = p_booRecurso;
}

void F_LISTA::MostrarModal()
{
    Show(forms::vbModal);
}

void F_LISTA::Form_Load()
{
    vb::Trap(ComponenteLista(), vb::ErrorHandler("Carga Formulario"), [&] {
        DKLIB_GPAN::clsGestorPantallas& pantallas = PantallasDoc();
        DefinicionPantallaDoc(Name()).booInicializarPantalla(*this, m_strIdioma, true);

        const Clase& clase = ClaseLista();
        const bool castellano = m_strIdioma == QLatin1String("C");
        // Columns 5 and 6 hold the period in the two languages and exactly one of them has a
        // width: "C" gives 1700 and 0, any other language 0 and 1700. The visible widths add up to
        // 8700, or 10200 with the requirement number, within a grid of 8985 or 10485.
        const ColumnaLista columnas[] = {
            {1000, 1},
            {3000, 1},
            {2000, 1},
            {1000, 1},
            {castellano ? 1700 : 0, castellano ? 1 : 7},
            {castellano ? 0 : 1700, castellano ? 7 : 1},
            {m_booRequerimiento ? kAnchoNumero : 0, 7},
            {0, 7},
        };
        m_Controlador->AddCampoSeleccion(7);
        for (int indice : {2, 0, 1})
            m_Controlador->AddControlDependiente(QStringLiteral("cmd"), int16_t(indice));
        for (int32_t i = 0; i < 8; ++i)
            m_Controlador->AddColumna(i + 1, columnas[i].ancho, columnas[i].alineacion);

        DKDOC::VARGLOBAL::Globals& g = DKDOC::VARGLOBAL::Instance();
        // The connection name goes before the object name, the reverse of their order in Clase.
        // Both are plain strings, so the compiler would not notice a swap.
        m_Controlador->Inicializar(pantallas, vb::Establecido(g.objGestorConexSQL), vb::Establecido(g.objBDEscritura),
                                   vb::Establecido(g.objGestorObjetos), *this, QString::fromLatin1(clase.conexion),
                                   QString::fromLatin1(clase.objeto), m_strIdioma, grdLista());
        // The list starts ordered by name, and message 3 is the caption that goes with that order;
        // cmd_Click changes the two together.
        cmd(1).SetCaption(MensajeLista(3, m_strIdioma));

        // The window widens with its grid, the buttons at its right with it.
        const auto ensanchar = [&](int p_lngAncho) {
            // For the requirement responses, the control table's client width of 9135 becomes
            // 10635, the grid's 8985 becomes 10485 and button 2 moves from 6735 to 8235. Buttons 0
            // and 1 stay at the left.
            SetClientSize(ScaleWidth() + p_lngAncho, ScaleHeight());
            grdLista().SetWidth(grdLista().Width() + p_lngAncho);
            cmd(2).SetLeft(cmd(2).Left() + p_lngAncho);
            cmd(3).SetLeft(cmd(3).Left() + p_lngAncho);
        };
        // The requirement responses' number needs its column.
        if (m_booRequerimiento)
            ensanchar(kAnchoNumero);
        // No document to reselect on the first load. The rows must be in the grid before the text
        // widths below can be measured.
        CargarLista(0);
        // A shown column narrower than its widest text (its heading or a row) grows to hold it.
        forms::FlexGrid& grid = grdLista();
        if (const auto* vista = qobject_cast<const QTableView*>(grid.Widget())) {
            int crecido = 0;
            for (int columna = 0; columna < grid.Cols(); ++columna) {
                const int ancho = grid.ColWidth(columna);
                // The cast to the base class is needed because QTableView redeclares
                // sizeHintForColumn as protected, while it is public in QAbstractItemView. Qt
                // measures in pixels, the grid in twips, hence the conversion.
                const int texto =
                    forms::ToTwips(std::max(static_cast<const QAbstractItemView*>(vista)->sizeHintForColumn(columna),
                                            vista->horizontalHeader()->sectionSizeHint(columna)));
                if (ancho > 0 && texto > ancho) {
                    grid.SetColWidth(columna, texto);
                    // A column of 1000 whose text needs 1300 adds 300, and the window then grows
                    // once by the sum of all columns. Hidden columns are skipped, or they would
                    // become visible.
                    crecido += texto - ancho;
                }
            }
            if (crecido > 0)
                ensanchar(crecido);
        }
    });
}

void F_LISTA::Form_KeyPress(int& KeyAscii)
{
    // Enter moves on to the next control as Tab does.
    if (KeyAscii == 13)
        vb::IgnoreErrors([&] { B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii); });
}

// Reloads the grid in the order of m_strOrden. A p_lngSecuencia above 0 names the document to
// select again after the load; 0 asks for none.
void F_LISTA::CargarLista(int32_t p_lngSecuencia)
{
    vb::Trap(ComponenteLista(), vb::ErrorHandler("Cargar Grid"), [&] {
        vb::Collection orden;
        orden.Add(m_strOrden);
        m_Controlador->ValoresSeleccion_RESET();
        m_Controlador->strIdioma = m_strIdioma;
        if (p_lngSecuencia > 0)
            m_Controlador->ValoresSeleccion_ADD(qint32(p_lngSecuencia));
        // The NIF goes to the connection manager, which writes it as a quoted literal; a reload
        // replaces the condition rather than adding a second one.
        m_Controlador->RemoveCondicionConsulta(QStringLiteral("NIF"));
        if (!vb::Trim(m_strNif).isEmpty())
            m_Controlador->AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="), m_strNif,
                                                QStringLiteral("NIF"));
        m_Controlador->CargarGrid(orden, false);
        const int32_t filas = m_Controlador->lngFilas();
        const int32_t fila = m_Controlador->lngFilaSeleccionada();
        // The row is scrolled into view only when the controller reports a selected row inside the
        // loaded range.
        if (p_lngSecuencia > 0 && filas > 0 && fila >= 1 && fila <= filas)
            grdLista().SetTopRow(fila);
        // Pending events are handled here, so other handlers of this window may run before the
        // load returns.
        forms::DoEvents();
    });
}

void F_LISTA::cmd_Click(int Index)
{
    vb::Trap(ComponenteLista(), vb::ErrorHandler("CMD_CLICK"), [&] {
        // Exit is handled before the row checks, so that an empty list can still be closed.
        if (Index == 3) {
            Unload();
            return;
        }
        const int32_t filas = m_Controlador->lngFilas();
        if (filas < 1)
            return;
        // The other three buttons do nothing without a selected row between 1 and the number of
        // rows.
        const int32_t fila = m_Controlador->lngFilaSeleccionada();
        if (fila < 1 || fila > filas)
            return;
        const vb::Collection& instancia = vb::Establecido(m_Controlador->Datos->ItemCollection(int(fila)));
        const int32_t secuencia = int32_t(VUV_FOR::lngPAN_VAL(instancia.ItemText(QStringLiteral("SECUENCIA"))));
        if (Index == 0) {
            ImprimirLista();
        } else if (Index == 1) {
            // From "NOMBRE" the order becomes "NIF" with message 4 as the caption; the next click
            // returns to "NOMBRE" with message 3. Passing the current sequence keeps the same
            // document selected although its row changes.
            const bool porNombre = m_strOrden == QLatin1String("NOMBRE");
            m_strOrden = porNombre ? QStringLiteral("NIF") : QStringLiteral("NOMBRE");
            cmd(1).SetCaption(MensajeLista(porNombre ? 4 : 3, m_strIdioma));
            CargarLista(secuencia);
        } else if (Index == 2) {
            // Set before unloading, and nowhere else in this class's code; leaving with the exit
            // button does not touch it.
            lngSecuencia = secuencia;
            Unload();
        }
    });
}

void F_LISTA::grdLista_DblClick()
{
    // Same path as the choose button, including its row checks.
    vb::IgnoreErrors([&] { cmd_Click(2); });
}

void F_LISTA::grdLista_SelChange()
{
    // Selecting the whole row changes the selection again.
    if (m_booSeleccionando)
        return;
    m_booSeleccionando = true;
    // The flag is lowered after IgnoreErrors, so a failed selection does not leave later changes
    // ignored.
    vb::IgnoreErrors([&] { m_Controlador->SeleccionarFilaGrid(grdLista(), grdLista().RowSel()); });
    m_booSeleccionando = false;
}

void F_LISTA::ImprimirLista()
{
    vb::Trap(ComponenteLista(), vb::ErrorHandler("Imprimir Lista"), [&] {
        const Clase& clase = ClaseLista();
        const QString titulo = MensajeLista(clase.titulo, m_strIdioma);
        const QString subtitulo = MensajeLista(clase.subtitulo, m_strIdioma);
        forms::FlexGrid& grid = grdLista();
        // Rows counts the heading too: 12 rows with 1 fixed give 11 documents, the number printed
        // after the subtitle. The loop below collects the instances by that count, starting at 1.
        const int32_t filas = grid.Rows() - grid.FixedRows();
        vb::Collection instancias;
        for (int32_t i = 1; i <= filas; ++i)
            instancias.Add(m_Controlador->Datos->Item(int(i)));
        // The title belongs to the whole application, so it is put back both after printing and
        // when printing throws.
        const QString tituloAplicacion = forms::App::Title();
        forms::App::SetTitle(MensajeLista(25, m_strIdioma) + QLatin1Char(' ') + m_strTitulo);
        try {
            m_Controlador->ImprimirFlexGrid(titulo, subtitulo + QLatin1Char(' ') + QString::number(filas), grid,
                                            instancias, vb::Establecido(DKDOC::VARGLOBAL::Instance().objGestorObjetos),
                                            QString::fromLatin1(clase.objeto), m_strIdioma, vb::Collection(), true, 7);
        } catch (...) {
            forms::App::SetTitle(tituloAplicacion);
            throw;
        }
        forms::App::SetTitle(tituloAplicacion);
    });
}

} // namespace DKDOC_Formularios
