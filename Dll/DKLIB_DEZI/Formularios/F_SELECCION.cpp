/*
 * Builds the declaration list window from a design table, fills it from the manager in
 * objGesPresentacion, and turns clicks into calls on that manager or its presentation object.
 * Form_Load sets up columns and filters before CargarLista adds the rows; a filter change, a new
 * sort order or a refresh asked for by a presentation leads back to CargarLista. Positions in the
 * list view are used directly as positions in colDeclaraciones, so both must hold the same rows in
 * the same order. m_booCargando mutes the filters while code fills them, and m_booPresentando
 * keeps the window open while a presentation runs.
 */
#include "DKLIB_DEZI/Formularios/F_SELECCION.h"

#include "Comun/Formularios/IconosDibujados.h"
#include "Comun/Formularios/VUV_BAS_Formularios.h"
#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_DEZI/Formularios/F_ORDEN.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// Equal to the size of Fra in the table below, so that the frame covers the whole client area;
// change both together.
constexpr int kAnchoDiseno = 11205;
constexpr int kAltoDiseno = 7155;

// An index of -1 marks a control outside any array, fetched by name alone. The index of a cmd
// button decides its action in cmd_Click. Lbl 0 to 3 sit beside the button of the same index, but
// Lbl 4 is the line under the list and has nothing to do with cmd 4.
constexpr forms::ControlDef kControlesSeleccion[] = {
    {"Fra", -1, Frame, {}, {0, 0, 11205, 7155}, {{"Caption", ""}}},
    {"lblCombo", 0, Label, {"Fra"}, {210, 240, 1605, 225}},
    {"cboSeleccion", 0, ComboBox, {"Fra"}, {180, 480, 1515, 315}, {{"Style", 2}, {"TabIndex", 0}}},
    {"cmdSelAll", -1, CommandButton, {"Fra"}, {8880, 270, 1035, 555}, {{"Tag", "M_SEL_TODAS"}, {"TabIndex", 1}}},
    {"cmdImprimirLista", -1, CommandButton, {"Fra"}, {9930, 270, 1005, 555}, {{"Tag", "M_LISTA"}, {"TabIndex", 2}}},
    {"lstPresentacion", -1, ListView, {"Fra"}, {150, 900, 10815, 5235}, {{"TabIndex", 3}}},
    {"Lbl", 4, Label, {"Fra"}, {150, 6150, 10800, 270}, {{"Tag", "M_TECLAS"}}},
    {"cmd", 0, CommandButton, {"Fra"}, {150, 6480, 1695, 465}, {{"Tag", "M_ORDENAR"}, {"TabIndex", 4}}},
    {"Lbl", 0, Label, {"Fra"}, {1920, 6435, 2900, 660}, {{"WordWrap", true}}},
    {"cmd", 3, CommandButton, {"Fra"}, {4900, 6480, 495, 465}, {{"Caption", ""}, {"TabIndex", 5}}},
    {"Lbl", 3, Label, {"Fra"}, {5440, 6555, 840, 495}, {{"Tag", "M_FORMA_PAGO"}, {"WordWrap", true}}},
    {"cmd", 1, CommandButton, {"Fra"}, {6330, 6480, 495, 465}, {{"Caption", ""}, {"TabIndex", 6}}},
    {"Lbl", 1, Label, {"Fra"}, {6915, 6555, 900, 525}, {{"Tag", "M_IMPRIMIR"}, {"WordWrap", true}}},
    {"cmd", 2, CommandButton, {"Fra"}, {7900, 6480, 495, 465}, {{"Caption", ""}, {"TabIndex", 7}}},
    {"Lbl", 2, Label, {"Fra"}, {8440, 6555, 1300, 525}, {{"Tag", "M_INTERNET"}, {"WordWrap", true}}},
    {"cmd", 4, CommandButton, {"Fra"}, {9810, 6480, 1125, 465}, {{"Tag", "M_SALIR"}, {"TabIndex", 8}, {"Cancel", true}}},
};

const vb::Componente& Comp()
{
    return DKLIB_DEZI::Componente();
}

// The pictures of the presentation buttons, drawn larger than the 16-pixel ones of other windows.
constexpr int kLadoImagen = 24;

// Draws a banknote that fits a 16-unit square: it ends at 0.5 + 15 = 15.5 across and at 3.5 + 9 =
// 12.5 down, which leaves 3.5 units free above and below.
QPixmap ImagenFormaPago()
{
    return Comun_Formularios::IconoDibujado(
        [](QPainter& p) {
            p.setPen(QPen(QColor(0, 110, 40), 1));
            p.setBrush(QColor(220, 245, 220));
            const QRectF billete(0.5, 3.5, 15, 9);
            p.drawRoundedRect(billete, 1.5, 1.5);
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(8);
            p.setFont(f);
            p.drawText(billete, Qt::AlignCenter, QStringLiteral("€"));
        },
        kLadoImagen);
}

} // namespace

const forms::ControlTable F_SELECCION::Controles = kControlesSeleccion;
DEKOR_REGISTER_WINDOW(F_SELECCION);

// Build has to run before the pictures and buddies are set, because cmd and Lbl look up controls
// that it creates. m_colSeleccion starts as an empty collection, so it can be counted before the
// first click.
F_SELECCION::F_SELECCION()
    : Form(QStringLiteral("F_SELECCION")), m_colSeleccion(vb::Collection::New()), m_objManejadorControles(Comp())
{
    SetClientSize(kAnchoDiseno, kAltoDiseno);
    Build(Controles);
    On("cboSeleccion_Click", &F_SELECCION::cboSeleccion_Click);
    On("cmdSelAll_Click", &F_SELECCION::cmdSelAll_Click);
    On("cmdImprimirLista_Click", &F_SELECCION::cmdImprimirLista_Click);
    On("cmd_Click", &F_SELECCION::cmd_Click);
    // A picture that can't be made leaves its button, and those after it in this block, without
    // one; the window still opens.
    vb::IgnoreErrors([&] {
        cmd(1).SetPicture(Comun_Formularios::IconoImpresora(kLadoImagen));
        cmd(2).SetPicture(Comun_Formularios::IconoInternet(kLadoImagen));
        cmd(3).SetPicture(ImagenFormaPago());
    });
    // Each label beside a picture button gives the button its access key.
    for (int i = 1; i <= 3; ++i)
        Lbl(i).SetBuddy(&cmd(i));
}

F_SELECCION::~F_SELECCION() = default;

// This accessor and those below find the control by its name in the design table on every call.
// For lblCombo and cboSeleccion, indexes above 0 exist only after InicializarPantalla has loaded
// them.
forms::Frame& F_SELECCION::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::Label& F_SELECCION::lblCombo(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblCombo"), Index);
}
forms::ComboBox& F_SELECCION::cboSeleccion(int Index) const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboSeleccion"), Index);
}
forms::CommandButton& F_SELECCION::cmdSelAll() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdSelAll"));
}
forms::CommandButton& F_SELECCION::cmdImprimirLista() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimirLista"));
}
forms::ListView& F_SELECCION::lstPresentacion() const
{
    return CtlAs<forms::ListView>(QStringLiteral("lstPresentacion"));
}
forms::Label& F_SELECCION::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::CommandButton& F_SELECCION::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// The layout calls have a trap of their own, so an error there still lets the screen and the rows
// load. InicializarPantalla must precede CargarLista, which adds rows to the columns made there.
void F_SELECCION::Form_Load()
{
    vb::Trap(Comp(), "Form Load", [&] {
        m_objManejadorControles.InicializarFormularioNormal(*this);
        m_objManejadorControles.AsignarControlAdaptable(Fra(), true, true, false, false, 1, 1);
        m_objManejadorControles.AsignarControlAdaptable(lstPresentacion(), true, true, false, false, 1, 1);
        for (int i = 0; i <= 4; ++i) {
            m_objManejadorControles.AsignarControlAdaptable(cmd(i), false, false, false, true, 1, 1);
            m_objManejadorControles.AsignarControlAdaptable(Lbl(i), false, false, false, true, 1, 1);
        }
        m_objManejadorControles.AsignarControlAdaptable(cmdImprimirLista(), false, false, true, false, 1, 1);
        m_objManejadorControles.AsignarControlAdaptable(cmdSelAll(), false, false, true, false, 1, 1);
        m_objManejadorControles.AsignarControlAdaptable(cmd(4), false, false, true, false, 1, 1);
    });
    // Makes cboSeleccion_Click return at once if filling a combo box raises a Click. CargarLista
    // also clears the flag when it ends, so it has to stay the last step.
    m_booCargando = true;
    InicializarPantalla();
    CargarLista();
    m_booCargando = false;
}

// Meant to run once per window, since it adds columns and loads controls without removing earlier
// ones. One trap covers everything, so the first error leaves the remaining steps undone.
void F_SELECCION::InicializarPantalla()
{
    vb::Trap(Comp(), "Inicializar Pantalla", [&] {
        clsGesPresentacion& g = *objGesPresentacion;
        SetCaption(g.strCaption);
        g.objGestorMensajes->CargarMensajes(*this, QString());
        cmd(3).SetEnabled(g.booHabilitarFormaPago);
        cmd(3).SetVisible(g.booHabilitarFormaPago);
        Lbl(3).SetEnabled(g.booHabilitarFormaPago);
        Lbl(3).SetVisible(g.booHabilitarFormaPago);
        cmd(2).SetEnabled(g.booHabilitarInternet);
        cmd(2).SetVisible(g.booHabilitarInternet);
        Lbl(2).SetEnabled(g.booHabilitarInternet);
        Lbl(2).SetVisible(g.booHabilitarInternet);
        cmdImprimirLista().SetToolTipText(g.objGestorMensajes->strMensaje(QStringLiteral("M_IMPRIMIR_LISTA")));
        cmdSelAll().SetToolTipText(g.objGestorMensajes->strMensaje(QStringLiteral("M_SELECCIONAR_TODAS")));

        m_objListView.strFicheroConfiguracion = g.strFicConfiguracion;
        // The wrapper needs its list view before columns can be added to it.
        m_objListView.Conectar(lstPresentacion(), true, false, true);
        // The wrapper keeps the first header shown left-aligned and gives hidden columns no header.
        for (const QVariant& item : *g.colCampos) {
            const DKLIB_DEZI::CampoConsultaPtr campo = DKLIB_DEZI::clsCampoConsulta::De(item);
            // An entry of another type ends the whole set-up, combo boxes included, because the
            // trap lies outside this loop.
            if (!campo)
                vb::Raise(vb::errObjectRequired);
            m_objListView.booAgregarColumna(campo->strTitulo, -1, campo->lngColAlignment(), campo->booVisible);
        }
        // Read after the loop because a remembered layout needs its columns in place.
        m_objListView.CargarConfiguracion();
        // A row's position must name its declaration: whatever the remembered layout says, the list
        // keeps the manager's order.
        m_objListView.booPermitirOrdenar(false);
        lstPresentacion().SetSorted(false);

        const int filtros = g.colCombos->Count();
        for (int i = 0; i < filtros; ++i) {
            // The manager counts filters from 1 and the control arrays from 0, so cboSeleccion(0)
            // shows Combo(1).
            const ComboConsultaPtr combo = g.Combo(i + 1);
            if (i > 0) {
                // Element 0 comes from the design table; the further ones are created here, one
                // for each extra filter.
                auto& cbo = static_cast<forms::ComboBox&>(LoadControl(QStringLiteral("cboSeleccion"), i));
                auto& lbl = static_cast<forms::Label&>(LoadControl(QStringLiteral("lblCombo"), i));
                const forms::ComboBox& anterior = cboSeleccion(i - 1);
                // Each box starts 100 units after the end of the previous one, whose final width
                // was set in the pass before. If the first box keeps its design size, the second
                // starts at 180 + 1515 + 100 = 1795; if the first filter asks for a width of 2000,
                // it starts at 2280.
                cbo.SetLeft(anterior.Left() + anterior.Width() + 100);
                cbo.SetTop(cboSeleccion(0).Top());
                cbo.Set(QStringLiteral("TabIndex"), anterior.Get(QStringLiteral("TabIndex")).toInt() + 1);
                cbo.SetVisible(true);
                lbl.SetLeft(cbo.Left());
                lbl.SetTop(lblCombo(0).Top());
                lbl.SetVisible(true);
            }
            // Zero or less leaves the widths as they are. Box and label get the same width, so
            // that the caption stays within the space above its own box.
            if (combo->lngAnchura > 0) {
                cboSeleccion(i).SetWidth(combo->lngAnchura);
                lblCombo(i).SetWidth(combo->lngAnchura);
            }
            lblCombo(i).SetCaption(combo->strDescripcion);
            combo->CargarComboBox(cboSeleccion(i));
        }
        // Without filters the first combo box and its label have nothing to offer.
        cboSeleccion(0).SetVisible(filtros > 0);
        lblCombo(0).SetVisible(filtros > 0);
    });
}

// Has the manager load the declarations again and rebuilds the rows in the order of
// colDeclaraciones, which is what lets a list position serve as an index later. The pointer and
// the flag are reset outside the trap, so a trapped error doesn't leave the hourglass showing or
// the filters mute.
void F_SELECCION::CargarLista()
{
    m_booCargando = true;
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::Trap(Comp(), "Cargar Lista", [&] {
        clsGesPresentacion& g = *objGesPresentacion;
        m_objListView.Clear();
        g.booCargarDeclaraciones();
        for (const QVariant& item : *g.colDeclaraciones) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            m_objListView.booAgregarFila(*fila);
        }
        // Has to follow the loop, since the widths depend on the rows just added.
        m_objListView.AjustarColumnasAlContenido();
        // Refreshed with every load, so the text beside the sort button follows a change made in
        // F_ORDEN.
        Lbl(0).SetCaption(g.strListaOrdenacion());
        // An empty list leaves nothing to print, file or change. The sort button and the filters
        // stay usable, so the user can still reach a list with rows.
        const bool hayFilas = g.colDeclaraciones->Count() > 0;
        cmd(1).SetEnabled(hayFilas);
        Lbl(1).SetEnabled(hayFilas);
        cmd(2).SetEnabled(hayFilas);
        Lbl(2).SetEnabled(hayFilas);
        // When the manager doesn't offer the change of payment method, the button keeps the
        // disabled state that InicializarPantalla gave it.
        if (g.booHabilitarFormaPago) {
            cmd(3).SetEnabled(hayFilas);
            Lbl(3).SetEnabled(hayFilas);
        }
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
    m_booCargando = false;
}

// Reads the values of each filter again and refills its box. Presentar calls it before
// CargarLista. Without the flag, a Click raised by refilling a box could start a list load of its
// own for each filter.
void F_SELECCION::RecargarCombos()
{
    m_booCargando = true;
    vb::Trap(Comp(), vb::ErrorHandler(QString()), [&] {
        clsGesPresentacion& g = *objGesPresentacion;
        for (int i = 0; i < g.colCombos->Count(); ++i) {
            const ComboConsultaPtr combo = g.Combo(i + 1);
            combo->CargarValores();
            combo->CargarComboBox(cboSeleccion(i));
        }
    });
    m_booCargando = false;
}

void F_SELECCION::cboSeleccion_Click(int Index)
{
    if (m_booCargando)
        return;
    vb::IgnoreErrors([&] {
        // The choice is stored first, so that the manager already has it when CargarLista asks for
        // the declarations.
        objGesPresentacion->Combo(Index + 1)->lngValorSeleccionado(cboSeleccion(Index).ListIndex());
        CargarLista();
    });
}

void F_SELECCION::cmdSelAll_Click()
{
    vb::IgnoreErrors([&] { m_objListView.SeleccionarTodos(); });
}

void F_SELECCION::cmdImprimirLista_Click()
{
    vb::IgnoreErrors([&] { ImprimirLista(); });
}

// Every button first takes a snapshot of the selected positions; CambiarFormaPago and Presentar
// work from it and not from the list view. A trapped failure sets error, which both receive by
// reference, so a selection that couldn't be read stops them before they call the presentation
// object.
void F_SELECCION::cmd_Click(int Index)
{
    const vb::ErrorHandler titulo("cmd Click");
    bool error = false;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Comp(), titulo, cuerpo))
            error = true;
    };
    paso([&] {
        // A new collection for each click, so that no position from an earlier click remains.
        m_colSeleccion = vb::Collection::New();
        m_objListView.booElementosSeleccionados(*m_colSeleccion);
    });
    switch (Index) {
    case 0:
        paso([&] {
            F_ORDEN orden;
            orden.objGesPresentacion = objGesPresentacion;
            // Modal, so the next line runs only after the sort window has closed and its answer is
            // final.
            orden.Show(forms::vbModal);
            if (orden.booDatosModificados)
                CargarLista();
        });
        break;
    case 4:
        Unload();
        break;
    case 3:
        CambiarFormaPago(error);
        break;
    case 1:
    case 2:
        Presentar(Index, error);
        break;
    default:
        break;
    }
}

// Works on exactly one row: several bring a message, none ends quietly. The checks, the change
// itself and the reload are separate steps, and the application's code is reached only when the
// checks passed and no earlier error is recorded.
void F_SELECCION::CambiarFormaPago(bool& booError)
{
    const vb::ErrorHandler titulo("cmd Click");
    vb::CollectionPtr fila;
    const bool seguir = vb::Trap(Comp(), titulo, false, [&]() -> bool {
        clsGesPresentacion& g = *objGesPresentacion;
        if (g.colDeclaraciones->Count() == 0)
            return false;
        // With three rows selected, for instance, the message appears and nothing changes. Its
        // title is Spanish for language "C" and Basque for any other value.
        if (m_colSeleccion->Count() > 1) {
            Comp().MsgBox(g.objGestorMensajes->strMensaje(QStringLiteral("M_FP_SELUNA")), vb::vbExclamation,
                          g.strIdioma == QLatin1String("C") ? QStringLiteral("Cambiar Forma de Pago")
                                                            : QStringLiteral("Aldatu Ordainera"));
            return false;
        }
        if (m_colSeleccion->Count() == 0)
            return false;
        // The selection holds list positions: if it contains just 4, the fourth declaration is
        // passed on.
        fila = g.colDeclaraciones->ItemCollection(m_colSeleccion->Item(1).toInt());
        if (!g.objPresentacion) {
            Comp().MsgBox(QStringLiteral("No se ha establecido el objeto presentacion"), vb::vbInformation, Caption());
            return false;
        }
        return true;
    });
    if (!seguir || booError)
        return;
    // Taken before CargarLista rebuilds the rows, so that the same place in the list can be
    // selected again afterwards. It identifies a position, not a declaration.
    const int posicion = m_colSeleccion->Item(1).toInt();
    bool modificado = false;
    if (!vb::Trap(Comp(), titulo, [&] {
            // Raises an error when the presentation object has no such operation; the trap turns
            // that into booError and the list isn't reloaded.
            modificado = booModificarFormaPago(*objGesPresentacion->objPresentacion, *objGesPresentacion, fila);
        }))
        booError = true;
    if (modificado && !booError) {
        CargarLista();
        m_objListView.SeleccionarFila(posicion);
    }
}

// Runs in a fixed order: collect the rows, disable the controls, validate, present, refresh, offer
// the online page, restore the controls. An error skips validation, presentation and the offer,
// but the controls are restored in any case.
void F_SELECCION::Presentar(int Index, bool& booError)
{
    const vb::ErrorHandler titulo("cmd Click");
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Comp(), titulo, cuerpo))
            booError = true;
    };
    // Leaves before any state has changed, so there is nothing to restore.
    clsGesPresentacion* g = objGesPresentacion;
    if (!g || g->colDeclaraciones->Count() == 0)
        return;
    // Not const, because validation and presentation both take it by reference and may change it.
    // The test for "I" near the end sees the value they leave.
    QString accion = Index == 1 ? QStringLiteral("P") : QStringLiteral("I");
    auto filas = vb::Collection::New();
    paso([&] {
        // Turns positions into rows: a selection of 2 and 5 yields the second and fifth
        // declarations. An empty selection is passed on as an empty collection, and
        // booValidarSeleccion decides what that means.
        for (const QVariant& posicion : *m_colSeleccion)
            filas->Add(g->colDeclaraciones->Item(posicion.toInt()));
    });
    if (!g->objPresentacion) {
        Comp().MsgBox(QStringLiteral("No se ha establecido el objeto presentacion"), vb::vbInformation, Caption());
        booError = true;
    }
    // Set before the controls are disabled and cleared after they are restored, so that the window
    // refuses to close for the whole time.
    m_booPresentando = true;
    vb::Collection estados;
    paso([&] { VUV_BAS::GuardarEstadoControlesFormulario(*this, estados, true); });
    if (!booError)
        paso([&] {
            vb::Collection errores;
            if (!g->objPresentacion->booValidarSeleccion(*filas, accion, errores, false)) {
                // Shows only the first problem, even if validation added several; the text is
                // empty when it refused without giving one.
                Comp().MsgBox(errores.Count() > 0 ? errores.ItemText(1) : QString(), vb::vbExclamation, Caption());
                booError = true;
            }
        });
    if (!booError) {
        bool refrescar = false;
        paso([&] {
            if (!g->objPresentacion->booRealizarPresentacion(*filas, accion, refrescar, g))
                booError = true;
        });
        // Looked at even when the presentation failed, since the object may have asked for a
        // reload before that. The filters are refilled first, then the list is loaded.
        if (refrescar) {
            RecargarCombos();
            CargarLista();
        }
    }
    // Offered only after an Internet file was produced without error, not after printing.
    if (!booError && accion == QLatin1String("I"))
        paso([&] { g->booMostrarConexionTelvira(); });
    // Errors are ignored here so that the flag below is still cleared; if it stayed set, the
    // window could no longer be closed.
    vb::IgnoreErrors([&] { VUV_BAS::RecuperarEstadoControlesFormulario(*this, estados); });
    m_booPresentando = false;
}

// Prints every loaded declaration, whatever is selected. Errors while printing are reported by the
// inner trap, and the outer block swallows the rest.
void F_SELECCION::ImprimirLista()
{
    vb::IgnoreErrors([&] {
        clsGesPresentacion& g = *objGesPresentacion;
        const QString margen(5, QLatin1Char(' '));
        const QString cabecera = margen + g.strLineaTitulos() + margen;
        // As long as the heading with both margins: headings of 120 characters give a rule of 130
        // dashes.
        const QString raya(cabecera.size(), QLatin1Char('-'));
        // Without a printer one box says so, and nothing is printed.
        if (!forms::HasPrinter()) {
            vb::MsgBox(g.objGestorMensajes->strMensaje(QStringLiteral("M_SIN_IMPRESORA")),
                       vb::vbOKOnly | vb::vbExclamation, Caption());
            return;
        }
        forms::Screen::SetMousePointer(forms::vbHourglass);
        vb::Trap(Comp(), "Imprimir Lista", [&] {
            forms::Printer& impresora = forms::CurrentPrinter();
            // A fixed-width font is needed because the rules are measured in characters, and only
            // equal widths make them match the heading.
            impresora.SetFontName(QStringLiteral("Courier New"));
            impresora.SetFontSize(8);
            impresora.SetOrientation(forms::vbPRORLandscape);
            auto linea = [](const QString& texto) { VUV_IMP::ImprimirCadena(false, texto, 8); };
            linea(raya);
            linea(margen + g.objGestorMensajes->strMensaje(QStringLiteral("M_IMPRESO_TITULO")));
            linea(raya);
            linea(cabecera);
            linea(raya);
            linea(QString());
            for (const QVariant& item : *g.colDeclaraciones) {
                const vb::CollectionPtr fila = vb::ToCollection(item);
                if (!fila)
                    vb::Raise(vb::errObjectRequired);
                linea(margen + g.strLineaDeclaracion(*fila));
            }
            linea(QString());
            linea(raya);
            linea(margen + g.objGestorMensajes->strMensaje(QStringLiteral("M_IMPRESO_NUMERO")) + QStringLiteral(": ") +
                  QString::number(g.colDeclaraciones->Count()));
            linea(raya);
            // Closes the document and releases it to the printer; an error in a line above skips
            // this call.
            impresora.EndDoc();
        });
        forms::Screen::SetMousePointer(forms::vbDefault);
    });
}

void F_SELECCION::Form_Resize()
{
    vb::IgnoreErrors([&] { m_objManejadorControles.Resize(*this); });
}

void F_SELECCION::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // A presentation runs inside a click of this window: it may not close under it, whatever the way.
    if (m_booPresentando)
        Cancel = 1;
}

// Refuses as Form_QueryUnload does, and does so before anything is saved or marked as closed.
void F_SELECCION::Form_Unload(int& Cancel)
{
    if (m_booPresentando) {
        Cancel = 1;
        return;
    }
    // A layout that can't be written must not stop the next line: the manager waits for booActivo
    // to go False.
    vb::IgnoreErrors([&] { m_objListView.GuardarConfiguracion(); });
    booActivo = false;
}

} // namespace DKLIB_DEZI_Formularios
