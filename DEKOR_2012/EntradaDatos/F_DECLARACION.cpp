/*
 * Shows one declaration in labels and lets its buttons change its keys, open its two lists,
 * present it or close the window. The data stay in colDatos as a declarant record and a
 * declaration record, and MostrarPantalla turns them into captions. The period form, the lists and
 * the presentation run inside Esperar, which disables the controls and counts the wait in
 * m_intEsperas. While that count is above zero, Form_QueryUnload refuses to close and
 * DatabaseReopened puts off Releer. colDatos must be filled before the form loads, since Form_Load
 * ends by drawing from it.
 */
#include "EntradaDatos/F_DECLARACION.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/Formularios/IconosDibujados.h"
#include "Comun/Formularios/clsManejadorControles.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "EntradaDatos/F_PERIODO.h"
#include "EntradaDatos/IListaRectificaciones.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/IPresentacion.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;

// The handlers find controls by name and index, so renumbering an entry here means changing
// cmd_Click, MostrarPantalla and the pairs in the constructor too. Lbl 4 and Lbl 5 have rows of
// their own in this table, but Form_Load moves them onto the rows of the totals they stand in for.
constexpr forms::ControlDef kControles[] = {
    {"Fra", 0, Frame, {}, {120, 120, 8760, 5160}, {{"Caption", ""}}},
    {"lblTitulo", -1, Label, {"Fra", 0}, {240, 240, 7560, 375}, {{"Caption", "Declaración "}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {"Fra", 0}, {8040, 180, 480, 480}, {{"Stretch", true}}},
    {"pnlRetenedor", -1, PictureBox, {"Fra", 0}, {240, 720, 8280, 2820}, {}},
    {"Lbl", 0, Label, {"pnlRetenedor"}, {120, 120, 1320, 255}, {{"Caption", "Declarante:"}}},
    {"LblDat", 0, Label, {"pnlRetenedor"}, {1500, 120, 1500, 255}, {{"Caption", ""}}},
    {"LblDat", 1, Label, {"pnlRetenedor"}, {3120, 120, 5040, 255}, {{"Caption", ""}}},
    {"cmd", 0, CommandButton, {"pnlRetenedor"}, {120, 600, 315, 315}, {{"Caption", "..."}, {"TabIndex", 0}}},
    {"Lbl", 1, Label, {"pnlRetenedor"}, {540, 600, 4200, 255}, {{"Caption", "&Ejercicio - Período - Tipo declaración"}}},
    {"LblDat", 2, Label, {"pnlRetenedor"}, {540, 900, 600, 255}, {{"Caption", ""}}},
    {"LblDat", 3, Label, {"pnlRetenedor"}, {1260, 900, 2700, 255}, {{"Caption", ""}}},
    {"LblDat", 4, Label, {"pnlRetenedor"}, {4080, 900, 1800, 255}, {{"Caption", ""}}},
    {"LblDat", 9, Label, {"pnlRetenedor"}, {6000, 900, 2160, 255}, {{"Caption", ""}}},
    {"cmd", 1, CommandButton, {"pnlRetenedor"}, {120, 1320, 315, 315}, {{"Caption", "..."}, {"TabIndex", 1}}},
    {"Lbl", 2, Label, {"pnlRetenedor"}, {540, 1320, 1800, 255}, {{"Caption", "&Operaciones"}}},
    {"Lbl", 6, Label, {"pnlRetenedor"}, {2460, 1320, 1470, 255}, {{"Caption", "NºOperadores:"}}},
    {"LblDat", 5, Label, {"pnlRetenedor"}, {3990, 1320, 930, 255}, {{"Caption", ""}}},
    {"Lbl", 7, Label, {"pnlRetenedor"}, {5040, 1320, 945, 255}, {{"Caption", "Importe:"}}},
    {"LblDat", 6, Label, {"pnlRetenedor"}, {6000, 1320, 2160, 255}, {{"Caption", "9999.999.999.999.999"}}},
    {"Lbl", 4, Label, {"pnlRetenedor"}, {540, 1680, 3000, 255}, {{"Caption", "SIN OPERACIONES"}}},
    {"cmd", 2, CommandButton, {"pnlRetenedor"}, {120, 2040, 315, 315}, {{"Caption", "..."}, {"TabIndex", 2}}},
    {"Lbl", 3, Label, {"pnlRetenedor"}, {540, 2040, 1800, 255}, {{"Caption", "&Rectificaciones"}}},
    {"Lbl", 8, Label, {"pnlRetenedor"}, {2460, 2040, 1470, 255}, {{"Caption", "Nº.Oper.Rectif.:"}}},
    {"LblDat", 7, Label, {"pnlRetenedor"}, {3990, 2040, 930, 255}, {{"Caption", ""}}},
    {"Lbl", 9, Label, {"pnlRetenedor"}, {5040, 2040, 945, 255}, {{"Caption", "Importe:"}}},
    {"LblDat", 8, Label, {"pnlRetenedor"}, {6000, 2040, 2160, 255}, {{"Caption", "9999.999.999.999.999"}}},
    {"Lbl", 5, Label, {"pnlRetenedor"}, {540, 2400, 3000, 255}, {{"Caption", "SIN RECTIFICACIONES"}}},
    {"pnlDetalle", -1, PictureBox, {"Fra", 0}, {240, 3660, 8280, 1020}, {}},
    {"cmd", 3, CommandButton, {"pnlDetalle"}, {120, 60, 420, 420}, {{"Caption", ""}, {"TabIndex", 3}}},
    {"Lbl", 10, Label, {"pnlDetalle"}, {660, 150, 4200, 255}, {{"Caption", "&Imprimir la declaración y Diskette"}}},
    {"cmd", 4, CommandButton, {"pnlDetalle"}, {120, 540, 420, 420}, {{"Caption", ""}, {"TabIndex", 4}}},
    {"Lbl", 11, Label, {"pnlDetalle"}, {660, 630, 4200, 255}, {{"Caption", "O&btener fichero para presentar por INTERNET"}}},
    {"cmd", 5, CommandButton, {"Fra", 0}, {7020, 4680, 1500, 405}, {{"Caption", "&Salir"}, {"Cancel", true}, {"TabIndex", 5}}},
};

// Serves both as the key of the record in colDatos and as the object name given to AsignarValor,
// so the two uses must keep the same text.
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kDeclarante = QStringLiteral("DECLARANTE");

// Built on first use and then shared by the error traps of this form.
const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

// Raises a type mismatch when the entry is not a T, so callers can use the result without testing
// it for null.
template <class T>
std::shared_ptr<T> Elemento(const vb::Collection& p_Coleccion, const QString& p_strClave)
{
    auto e = vb::ToObjectAs<T>(p_Coleccion.Item(p_strClave));
    if (!e)
        vb::Raise(vb::errTypeMismatch);
    return e;
}

const vb::Collection& Lista(const QString& p_strLista)
{
    return vb::Establecido(vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(p_strLista));
}

DKDOC_GOBJ::clsgestorObjetos& Objetos()
{
    return vb::Establecido(VarGlobal::Instance().objGestorObjetos);
}

// The keys of a declaration record.
struct Clave {
    int32_t lngEjercicio = 0;
    // The code held in COD_PERIODO, not the description that LblDat(3) shows.
    QString strPeriodo;
    int32_t lngSecuencia = 0;
};

// Copies the three values out of the record. The copy stays usable after the record has been
// removed from colDatos, which Releer and cmd_Click rely on when they reload by key. The braces
// fill Clave by position, so the order here must follow the order of its fields.
Clave ClaveDe(const vb::Collection& p_Declaracion)
{
    return {vb::CLng(p_Declaracion.Item(QStringLiteral("EJERCICIO"))), p_Declaracion.ItemText(QStringLiteral("COD_PERIODO")),
            vb::CLng(p_Declaracion.Item(QStringLiteral("SECUENCIA")))};
}

} // namespace

const forms::ControlTable F_DECLARACION::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_DECLARACION);

F_DECLARACION::F_DECLARACION() : Form(QStringLiteral("F_DECLARACION"))
{
    SetCaption(QStringLiteral("Declaración"));
    SetClientSize(9000, 5400);
    SetMDIChild(true);
    // Lets the form see a key before the control with the focus does, which Form_KeyPress needs to
    // turn Enter into Tab.
    SetKeyPreview(true);
    // Creates the controls of the table. The lines below reach them through cmd and Lbl, so they
    // have to come after it.
    Build(Controles);
    // The two presentation buttons: print the declaration, obtain the file for the Internet.
    cmd(3).SetPicture(Comun_Formularios::IconoDelTema("document-print", Comun_Formularios::IconoImpresora()));
    cmd(4).SetPicture(Comun_Formularios::IconoDelTema("network-server", Comun_Formularios::IconoInternet()));
    On("cmd_Click", &F_DECLARACION::cmd_Click);
    // Each label beside a button ("...", or a picture) gives the button its access key.
    const struct {
        int etiqueta, boton;
    } botones[] = {{1, 0}, {2, 1}, {3, 2}, {10, 3}, {11, 4}};
    for (const auto& b : botones)
        Lbl(b.etiqueta).SetBuddy(&cmd(b.boton));
}

forms::Label& F_DECLARACION::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}

forms::Label& F_DECLARACION::LblDat(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("LblDat"), Index);
}

forms::CommandButton& F_DECLARACION::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Wraps the opening of another window, during which this form's events can still arrive. The state
// of the controls is saved before they are disabled, so a control that was already disabled, such
// as cmd(3) without a presentation, comes back disabled. m_intEsperas is a count and not a flag,
// so an inner wait that ends does not release an outer one.
template <class Accion>
void F_DECLARACION::Esperar(Accion&& p_Accion)
{
    Comun_Formularios::clsManejadorControles manejador(Componente());
    manejador.GuardarEstadoControles(*this);
    manejador.DeshabilitarControles(*this);
    ++m_intEsperas;
    // The count and the controls must be put back on failure as well, or the form would stay
    // disabled and refuse to close. The exception then goes on to the caller's trap.
    try {
        p_Accion();
    } catch (...) {
        --m_intEsperas;
        manejador.RecuperarEstadoControles(*this);
        throw;
    }
    --m_intEsperas;
    manejador.RecuperarEstadoControles(*this);
    // A restore came while the form waited: it follows now what the restored data hold.
    if (m_intEsperas == 0 && m_booReleerTrasEspera) {
        // Cleared before the reload, so one restore leads to one Releer and the request does not
        // linger until the next wait.
        m_booReleerTrasEspera = false;
        Releer();
    }
}

// Works in separate traps, so a failure in preparing the definition or the interface does not keep
// the labels from being placed or the data from being shown. MostrarPantalla comes last because it
// uses the interface prepared under strNombre.
void F_DECLARACION::Form_Load()
{
    // Set before the work that can fail, as a caller may be waiting for this flag to turn false
    // again.
    booActivo = true;
    const vb::ErrorHandler error(QStringLiteral("Carga de la pantalla"));
    vb::Trap(Componente(), error, [&] {
        auto& gestor = VarGlobal::GestorPantallas();
        Elemento<DKLIB_GPAN::clsDefinicionPantalla>(gestor.Definiciones, strNombre)
            ->booInicializarPantalla(*this, strIdioma, true);
        gestor.InicializarInterfaz(*this, Objetos(), strNombre, strIdioma);
    });
    vb::Trap(Componente(), error, [&] {
        // Puts the "SIN OPERACIONES" text where the operations total begins. By the table's
        // figures, Lbl(4) goes from 540, 1680 to 2460, 1320. The two share that place because
        // MostrarPantalla shows one and hides the other; Lbl(5) and Lbl(8) work the same way.
        Lbl(4).Move(Lbl(6).Left(), Lbl(6).Top());
        Lbl(5).Move(Lbl(8).Left(), Lbl(8).Top());
        // Nothing can present until the presentation is installed.
        const bool presentacion = bool(DEKOR_2012_Inicio::IPresentacion::Actual());
        cmd(3).SetEnabled(presentacion);
        cmd(4).SetEnabled(presentacion);
    });
    MostrarPantalla();
}

// Runs the events already queued, painting among them, before the activation goes on.
void F_DECLARACION::Form_Activate()
{
    QApplication::processEvents();
}

// Centres the frame, raised by the height of one button, and stops at 0 so its top left corner
// stays in view. With a client area of 9000 by 5400 and a frame of 8760 by 5160, the left is 240 /
// 2 = 120, while the top is 240 / 2 - 315 = -195 and so becomes 0.
void F_DECLARACION::Form_Resize()
{
    vb::Trap(Componente(), QStringLiteral("Form_Resize"), [&] {
        auto& marco = CtlAs<forms::Frame>(QStringLiteral("Fra"), 0);
        marco.SetLeft(std::max(0, (ScaleWidth() - marco.Width()) / 2));
        marco.SetTop(std::max(0, (ScaleHeight() - marco.Height()) / 2 - cmd(0).Height()));
    });
}

// A nonzero Cancel keeps the window open. It matters because Esperar is still on the stack and
// goes back to the form's members and controls when its action ends.
void F_DECLARACION::Form_QueryUnload(int& Cancel, int)
{
    // A list, the period form or a presentation still runs from one of the form's handlers.
    if (m_intEsperas > 0)
        Cancel = 1;
}

void F_DECLARACION::Form_Unload(int&)
{
    // Releases a caller that waits for the window to finish.
    booActivo = false;
}

void F_DECLARACION::Form_KeyPress(int& KeyAscii)
{
    // 13 is the Enter key. An error while moving the focus is dropped without a message.
    if (KeyAscii == 13)
        vb::IgnoreErrors([&] { B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii); });
}

// Does nothing unless the database was really replaced, a new one is there and the form is loaded.
// During a wait it just records the request, and Esperar carries it out when the last wait ends.
void F_DECLARACION::DatabaseReopened(const dao::DatabasePtr& /*before*/, const dao::DatabasePtr& after, bool replaced)
{
    if (!replaced || !after || !IsLoaded())
        return;
    // A list or form opened from here follows the restore first; the form, once it has closed.
    if (m_intEsperas > 0)
        m_booReleerTrasEspera = true;
    else
        Releer();
}

// Redraws from the records in memory without reading the database. A window already open received
// its own copy of strIdioma, so this does not change its language.
void F_DECLARACION::CambiarIdioma(const QString& p_strIdioma)
{
    if (strIdioma == p_strIdioma)
        return;
    strIdioma = p_strIdioma;
    MostrarPantalla();
}

// Reads the declarant and then the declaration again by the keys of the records in memory, and
// swaps them in colDatos. If the database no longer holds the declaration, it marks the form as
// closing and queues the unload.
void F_DECLARACION::Releer()
{
    // Starts as true so that an error in the check itself leaves the form open; a clear answer
    // that the declaration is gone is what closes it.
    bool guardada = true;
    vb::Trap(Componente(), QStringLiteral("MEM->PAN"), [&] {
        guardada = m_Declaracion.booGuardada(*colDatos);
        if (!guardada)
            return;
        const vb::CollectionPtr declarante = colDatos->ItemCollection(kDeclarante);
        const Clave clave = ClaveDe(vb::Establecido(colDatos->ItemCollection(kDeclaracion)));
        // Taken before the records are replaced, since the NIF is what finds the declarant in the
        // restored database.
        const QString nif = vb::Establecido(declarante).ItemText(QStringLiteral("NIF"));
        // Its declarant as the restore left it, found by its NIF, then the declaration under it.
        vb::CollectionPtr restaurado;
        if (DEKOR_2012_Datos::clsDeclarante().booBAS_MEM(restaurado, nif)) {
            // The old record has to leave before the new one enters, because the key is taken
            // until then.
            colDatos->Remove(kDeclarante);
            colDatos->Add(vb::ToVariant(restaurado), kDeclarante);
        } else {
            restaurado = declarante;
        }
        vb::CollectionPtr recargada;
        // If this read fails, the record already in colDatos stays and is what MostrarPantalla
        // draws.
        if (m_Declaracion.booBAS_MEM(recargada, restaurado, clave.lngEjercicio, clave.strPeriodo, clave.lngSecuencia,
                                     strIdioma)) {
            colDatos->Remove(kDeclaracion);
            colDatos->Add(vb::ToVariant(recargada), kDeclaracion);
        }
        MostrarPantalla();
    });
    if (guardada)
        return;
    // The handler that waited goes on after this, and must not read the declaration again: the form
    // closes once it has returned.
    m_booSinDeclaracion = true;
    // The zero delay queues the unload for the event loop instead of running it here. By then the
    // form may have been destroyed or closed by other means, hence the guarded pointer and the
    // test of IsLoaded.
    QPointer<forms::Form> ventana(this);
    QTimer::singleShot(0, this, [ventana] {
        if (ventana && ventana->IsLoaded())
            ventana->Unload();
    });
}

// Draws in a fixed order: booMEM_PAN goes first, then the code fills the captions that need a
// lookup, and last it sets which labels are visible, which depends on captions already in place.
// It changes no record, so it can be repeated after a change of language, keys or data.
void F_DECLARACION::MostrarPantalla()
{
    vb::Trap(Componente(), QStringLiteral("MEM->PAN"), [&] {
        Elemento<DKLIB_GPAN::clsInterfazPantalla>(VarGlobal::GestorPantallas().Interfaces, strNombre)
            ->booMEM_PAN(*this, *colDatos, Objetos(), strIdioma);
        const vb::Collection& declaracion = vb::Establecido(colDatos->ItemCollection(kDeclaracion));
        QString codigo = declaracion.ItemText(QStringLiteral("COD_PERIODO"));
        const QString sustitutiva = declaracion.ItemText(QStringLiteral("SUSTITUTIVA"));
        const QString marca = declaracion.ItemText(QStringLiteral("CAMBIO_PERIODO"));
        auto& validador = vb::Establecido(VarGlobal::Instance().objGestorValidar);

        QString periodo;
        bool encontrado = false;
        validador.booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), periodo, encontrado, strIdioma, codigo,
                                         true);
        // A code missing from the list leaves the label blank instead of keeping the text of an
        // earlier drawing.
        LblDat(3).SetCaption(encontrado ? periodo : QString());

        // Anything but an S counts as N: " s " gives S, while an empty value gives N. This matches
        // MostrarPeriodo, which stores an empty value for a declaration that is not of type S.
        const QString tipo =
            sustitutiva.trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        QString descripcionTipo;
        validador.booRecuperarDescTDeclaracion(Lista(QStringLiteral("TIPO_DEC")), descripcionTipo, tipo, strIdioma);
        LblDat(4).SetCaption(descripcionTipo);

        // The comparison ignores surrounding spaces but not case, so " X " shows the message and
        // "x" leaves the label blank.
        LblDat(9).SetCaption(marca.trimmed() == QLatin1String("X")
                                 ? DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 40, strIdioma)
                                 : QString());

        // An empty count means there are no operations: Lbl(4) appears and the four labels of the
        // total are hidden. Any text in LblDat(5), even "0", does the opposite.
        const bool sinOperaciones = LblDat(5).Caption().isEmpty();
        Lbl(4).SetVisible(sinOperaciones);
        for (forms::Label* l : {&Lbl(6), &LblDat(5), &Lbl(7), &LblDat(6)})
            l->SetVisible(!sinOperaciones);
        const bool sinRectificaciones = LblDat(7).Caption().isEmpty();
        Lbl(5).SetVisible(sinRectificaciones);
        for (forms::Label* l : {&Lbl(8), &LblDat(7), &Lbl(9), &LblDat(8)})
            l->SetVisible(!sinRectificaciones);
    });
}

// Runs the button's action inside a trap, then decides outside it whether to pass to the other
// list. The flag error stops both the redraw and that passing.
void F_DECLARACION::cmd_Click(int Index)
{
    bool error = false, pasar = false;
    const bool completo = vb::Trap(Componente(), Caption(), [&] {
        const vb::CollectionPtr declarante = colDatos->ItemCollection(kDeclarante);
        // Copied now because the record it comes from may be replaced while a list is open.
        const Clave clave = ClaveDe(vb::Establecido(colDatos->ItemCollection(kDeclaracion)));
        switch (Index) {
        case 0:
            MostrarPeriodo();
            break;
        case 1:
        case 2: {
            SetMousePointer(11);
            // A collection apart from colDatos receives the declaration read for the list, so the
            // record on the screen is left alone until the list has closed.
            auto datos = vb::Collection::New();
            datos->Add(vb::ToVariant(declarante), kDeclarante);
            if (!m_Declaracion.booObtenerDeclaracion(*datos, clave.lngEjercicio, clave.strPeriodo, clave.lngSecuencia,
                                                     strIdioma))
                error = true;
            if (!error && Index == 1)
                ListaOperaciones(datos->ItemCollection(kDeclaracion), declarante, pasar);
            else if (!error)
                ListaRectificaciones(datos->ItemCollection(kDeclaracion), declarante, pasar);
            datos.reset();
            SetMousePointer(0);
            // A restore meanwhile took the declaration: the form is closing.
            if (m_booSinDeclaracion)
                error = true;
            if (!error) {
                // The declaration reloaded, its totals worked out again, under its declarant as a
                // restore meanwhile may have read it again.
                vb::CollectionPtr recargada;
                // Read again because the list may have changed the operations and with them the
                // totals. The declarant is taken from colDatos and not from the local variable,
                // which may hold the record from before a restore.
                if (!m_Declaracion.booBAS_MEM(recargada, colDatos->ItemCollection(kDeclarante), clave.lngEjercicio,
                                              clave.strPeriodo, clave.lngSecuencia, strIdioma)) {
                    error = true;
                } else {
                    colDatos->Remove(kDeclaracion);
                    colDatos->Add(vb::ToVariant(recargada), kDeclaracion);
                }
            }
            if (!error)
                MostrarPantalla();
            break;
        }
        case 3:
            Presentar(QStringLiteral("P"));
            break;
        case 4:
            Presentar(QStringLiteral("I"));
            break;
        case 5:
            Unload();
            break;
        default:
            break;
        }
    });
    // An exception caught by the trap also counts as an error, so a failed visit to one list does
    // not open the other.
    if (!completo)
        error = true;
    // The list asked to pass on: from 1 it goes to 2, and from 2 to 1. By now the first window is
    // gone and the declaration has been reloaded, so the second list starts from current data.
    if (!error && pasar && (Index == 1 || Index == 2))
        cmd_Click(Index == 1 ? 2 : 1);
}

// Shows the list without the modal flag and waits here until it unloads. The records arrive as
// pointers held by value, so the call keeps its own hold on them if colDatos changes meanwhile.
void F_DECLARACION::ListaOperaciones(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                                     bool& p_booRectif)
{
    SetMousePointer(11);
    vb::Trap(Componente(), QStringLiteral("Lista Operaciones"), [&] {
        Esperar([&] {
            F_OPERACION_LISTA lista;
            lista.colDatos->Add(vb::ToVariant(p_colDeclaracion), kDeclaracion);
            lista.colDatos->Add(vb::ToVariant(p_colDeclarante), kDeclarante);
            lista.strIdioma = strIdioma;
            lista.Show();
            // Until it has unloaded (booFinPantalla).
            lista.WaitUntilUnloaded();
            // Read while the list object still exists, as it is destroyed at the end of this
            // block. If an error comes first, the caller's value stays as it was.
            p_booRectif = lista.booRectificaciones;
        });
    });
    SetMousePointer(0);
}

void F_DECLARACION::ListaRectificaciones(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante,
                                         bool& p_booOper)
{
    // The handler puts the mouse pointer back on failure; after a normal return cmd_Click does it.
    const vb::ErrorHandler error(QStringLiteral("Lista Rectificaciones"), vb::vbInformation, false,
                                 [this](const std::exception&) { SetMousePointer(0); });
    vb::Trap(Componente(), error, [&] {
        Esperar([&] {
            p_booOper = IListaRectificaciones::Actual().booMostrar(p_colDeclaracion, p_colDeclarante, strIdioma);
        });
    });
}

// Hands the current keys to the period form and, if they were changed there, copies the new ones
// into the record and redraws. Leaving that form without changes leaves the record as it was.
void F_DECLARACION::MostrarPeriodo()
{
    vb::Trap(Componente(), QStringLiteral("Mostrar Periodo"), [&] {
        // A reference into colDatos held across the wait. It stays good because a restore during
        // Esperar is put off until this action has returned.
        vb::Collection& declaracion = vb::Establecido(colDatos->ItemCollection(kDeclaracion));
        const Clave clave = ClaveDe(declaracion);
        const QString nif = vb::Establecido(colDatos->ItemCollection(kDeclarante)).ItemText(QStringLiteral("NIF"));
        Esperar([&] {
            F_PERIODO periodo;
            periodo.strNif = nif;
            periodo.lngEjercicio = clave.lngEjercicio;
            periodo.strPeriodo = clave.strPeriodo;
            periodo.strDescPeriodo = LblDat(3).Caption();
            periodo.lngSecuencia = clave.lngSecuencia;
            periodo.strIdioma = strIdioma;
            periodo.booAlta = false;
            periodo.Show(forms::vbModal);
            if (!periodo.booModificado)
                return;
            // The period form has stored the change; the record follows it.
            DKDOC_GOBJ::clsgestorObjetos& objetos = Objetos();
            objetos.AsignarValor(kDeclaracion, QStringLiteral("EJERCICIO"), periodo.lngEjercicio, declaracion);
            objetos.AsignarValor(kDeclaracion, QStringLiteral("COD_PERIODO"), periodo.strPeriodo, declaracion);
            objetos.AsignarValor(kDeclaracion, QStringLiteral("SECUENCIA"), periodo.lngSecuencia, declaracion);
            objetos.AsignarValor(kDeclaracion, QStringLiteral("SUSTITUTIVA"),
                                 periodo.strTipoDec == QLatin1String("S") ? QStringLiteral("S") : QString(),
                                 declaracion);
            objetos.AsignarValor(kDeclaracion, QStringLiteral("CAMBIO_PERIODO"), periodo.strMarcaMensual, declaracion);
            MostrarPantalla();
        });
    });
}

// Goes from validation to saving and then to the presentation, with p_strTipo telling which of the
// two buttons asked: "P" from cmd(3), "I" from cmd(4). When validation fails, the errors are
// listed and nothing is saved.
void F_DECLARACION::Presentar(const QString& p_strTipo)
{
    vb::Trap(Componente(), QStringLiteral("Presentar"), [&] {
        const std::shared_ptr<DEKOR_2012_Inicio::IPresentacion> subsistema = DEKOR_2012_Inicio::IPresentacion::Actual();
        if (!subsistema)
            return;
        const QString nif = vb::Establecido(colDatos->ItemCollection(kDeclarante)).ItemText(QStringLiteral("NIF"));
        const Clave clave = ClaveDe(vb::Establecido(colDatos->ItemCollection(kDeclaracion)));
        const std::shared_ptr<DEKOR_2012_Inicio::IClsPresentacion> presentacion = subsistema->CrearClsPresentacion();
        if (!presentacion)
            return;
        presentacion->strIdioma(strIdioma);
        vb::Collection errores, mensajes;
        if (presentacion->booValidarSeleccion(*colDatos, p_strTipo, errores, true)) {
            // The presentation goes on whatever the save gave.
            m_Declaracion.booMEM_BAS(*colDatos, nif, clave.lngEjercicio, clave.strPeriodo, clave.lngSecuencia, false,
                                     strIdioma);
            Esperar([&] {
                bool refrescar = false;
                presentacion->booRealizarPresentacion(*colDatos, p_strTipo, refrescar);
            });
            // The offer of the online filing channel keeps the focus.
            if (!presentacion->booTelviraMostrado())
                Call(QStringLiteral("SetFocus"));
        } else if (errores.Count() > 0) {
            for (const QVariant& texto : errores) {
                // Turns each plain text into a row of two items, the mark "MSG" and then the
                // message, which is the form handed to MostrarErrorLista.
                auto fila = vb::Collection::New();
                fila->Add(QStringLiteral("MSG"));
                fila->Add(vb::CStr(texto));
                mensajes.Add(vb::ToVariant(fila));
            }
            // Local copies are passed, so the call cannot alter strIdioma or strNombre of the
            // form.
            QString idioma = strIdioma, interfaz = strNombre;
            bool noEnfocar = true, continuar = true;
            DEKOR_MAIN::MostrarErrorLista(mensajes, idioma, *this, interfaz, noEnfocar, continuar);
        }
    });
}

} // namespace DEKOR_2012_EntradaDatos
