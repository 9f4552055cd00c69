/*
 * Shows the declarants in a paged list and turns button, menu and combo events into operations on
 * the selected one. Loading composes the list's condition from colAcotacion before the first read,
 * then fills the two letter combos and restores the saved range. A button passes through
 * cmd_Click, which takes the NIF from the selected row and hands it to one method; operations that
 * change data reload the list and position it again. The combos write to colAcotacion, from which
 * the condition is rebuilt. Locals declared outside a vb::Trap block carry its outcome to the code
 * after it.
 */
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"

#include "Comun/VUV_BAS.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/clsPresentador.h"
#include "EntradaDatos/F_DECLARANTE.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Inicio/IListasMdi.h"
#include "Inicio/Mdi.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/clsModNifPrivada.h"
#include "Listas/ListFilters.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <memory>

namespace DEKOR_2012_Listas_Formularios {

namespace {

using DEKOR_2012_ListaPaginada::ctrlLista;
using namespace forms::kind;

// The button indices are the case labels of cmd_Click, so they follow neither position nor tab
// order: Salir is 4 although it stands last, and no button has 6. The menu indices 1 to 3 are cast
// straight to TipoDocumentoAdjunto in mnuDAdjuntos_Click, so renumbering them changes which
// document opens.
constexpr forms::ControlDef kControles[] = {
    DEKOR_LISTA_MARCO(9360, 6420, 9120, "Lista de declarantes_"),
    DEKOR_LISTA_FILTRO(0, "Desde la letra_", 120, 1455, 1620, 1095, 600),
    DEKOR_LISTA_FILTRO(1, "Hasta la letra_", 3000, 1455, 4500, 1095, 600),
    DEKOR_LISTA_REJILLA("grdDeclarantes", 1080, 9120, 4680, 2),
    DEKOR_LISTA_BOTON(0, "&Nuevo_", 120, 5940, 1170, 3),
    DEKOR_LISTA_BOTON(1, "&Modificar_", 1350, 5940, 1170, 4),
    DEKOR_LISTA_BOTON(2, "&Borrar_", 2580, 5940, 1170, 5),
    DEKOR_LISTA_BOTON(3, "&Declaraciones_", 3810, 5940, 1260, 6),
    DEKOR_LISTA_BOTON(5, "Cambiar N&IF_", 5130, 5940, 1215, 7),
    DEKOR_LISTA_BOTON(7, "&Otras opciones_", 6405, 5940, 1620, 8),
    DEKOR_LISTA_SALIR(4, "&Salir_", 8085, 5940, 1170, 9),
    {"mnuOtrasOpciones", -1, Menu, {}, {}, {{"Caption", "Otras opciones_"}, {"Visible", false}}},
    {"mnuDAdjuntos", 1, Menu, {"mnuOtrasOpciones"}, {}, {{"Caption", "&Escrito de rectificación_"}}},
    {"mnuDAdjuntos", 2, Menu, {"mnuOtrasOpciones"}, {}, {{"Caption", "&Contestación a requerimiento_"}}},
    {"mnuDAdjuntos", 3, Menu, {"mnuOtrasOpciones"}, {}, {{"Caption", "&Recurso de reposición_"}}},
};

// One text with three uses: the name under which records are locked, the object name for reading
// properties, and the key of the declarant inside the editor's saved data. A change here affects
// all three.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kRepresentante = QStringLiteral("REPRESENTANTE");
const QString kClaveNif = QStringLiteral("C010_NIF");
const QString kClaveNombre = QStringLiteral("C020_NOMBRE");
// Keys of the two range limits in colAcotacion. The opener, cbo_Click and RestaurarAcotacion must
// agree on them, or a saved limit is not found again.
const QString kDesde = QStringLiteral("NOMBRE_DESDE");
const QString kHasta = QStringLiteral("NOMBRE_HASTA");

// Raises an error instead of returning a null reference when there is no network manager. The
// callers use it inside vb::Trap, so their flags keep their starting values in that case.
DEKOR_2012_Inicio::clsGestorRed& Red()
{
    const auto& red = VarGlobal::Instance().objGestorRed;
    if (!red)
        vb::Raise(vb::errObjectNotSet);
    return *red;
}

// A text property of a record instance, read through the object manager.
QString Propiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::CollectionPtr& p_colObjeto)
{
    // The starting value is also the result when the object manager or the record instance is
    // missing, so callers get empty text rather than an error.
    QVariant valor = QString();
    const auto& objetos = VarGlobal::Instance().objGestorObjetos;
    if (objetos && p_colObjeto)
        objetos->RecuperarValor(p_strObjeto, p_strPropiedad, valor, *p_colObjeto);
    return vb::CStr(valor);
}

} // namespace

const forms::ControlTable F_DECLARANTE_LISTA::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_DECLARANTE_LISTA);

// The grid name given to the base class must match the one in the control table.
F_DECLARANTE_LISTA::F_DECLARANTE_LISTA()
    : ProgramListWindow(QStringLiteral("F_DECLARANTE_LISTA"), QStringLiteral("grdDeclarantes"), 0)
{
    ConstruirHijaMdi(QStringLiteral("Lista de declarantes_"), 9600, 6600, Controles);
    On("cmd_Click", &F_DECLARANTE_LISTA::cmd_Click);
    On("cbo_Click", &F_DECLARANTE_LISTA::cbo_Click);
    On("mnuDAdjuntos_Click", &F_DECLARANTE_LISTA::mnuDAdjuntos_Click);
    ConectarLista(&F_DECLARANTE_LISTA::grdDeclarantes_DblClick, &F_DECLARANTE_LISTA::grdDeclarantes_BeforePrint);
}

// ---- Life -------------------------------------------------------------------------------------------

void F_DECLARANTE_LISTA::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga Formulario"));
    AplicarPantalla(error);
    // Loading is split into separate traps, so an error while reading the list does not stop the
    // combos from being filled or the mouse pointer from being restored.
    vb::Trap(Componente(), error, [&] {
        const auto& g = VarGlobal::Instance();
        PrepararLista({VUV_FIC::strComponerRuta(g.strRutaAplicacion, DEKOR_2012_Inicio::Mdi::kFicheroINI),
                       g.objBDLectura->Dtb, g.objBDEscritura->Dtb, strIdioma, QStringLiteral("LST01_ITEM"), 18,
                       {1, 2, 3, 5, 7}});
        NombrarRegistros(8);
        ctrlLista& lista = grdDeclarantes();
        // Order and condition are set before CargarDatos, so the first read is already sorted by
        // name and limited to the opener's range.
        lista.booEstablecerOrden(QStringLiteral("C020_NOMBRE"), nullptr, QStringLiteral("ASC"));
        lista.SetstrSQLWhere(strComponerSQLFiltro());
        lista.CargarDatos(true, true);
    });
    vb::Trap(Componente(), error, [&] { CargarValoresCombos(); });
    // This has to follow CargarValoresCombos, because the saved letters are looked up among the
    // combo entries.
    vb::Trap(Componente(), error, [&] {
        if (colAcotacion && !colAcotacion->IsEmpty())
            RestaurarAcotacion();
    });
    // The attached documents open only once their library has installed its factory.
    for (forms::Control* c : ControlArray(QStringLiteral("mnuDAdjuntos")))
        c->Set(QStringLiteral("Enabled"), DEKOR_2012_Inicio::IDocumentosAdjuntos::Actual() != nullptr);
    booPosicionar = true;
    forms::Screen::SetMousePointer(forms::vbDefault);
    if (booNUEVO)
        cmd_Click(0);
}

void F_DECLARANTE_LISTA::Form_Activate()
{
    ActivarLista(8, [&] { PosicionarNif(strNif); });
}

// ---- Selection --------------------------------------------------------------------------------------

bool F_DECLARANTE_LISTA::booHaySeleccion() const
{
    // A null collection and an empty one both mean that no row is selected.
    const vb::CollectionPtr& seleccion = grdDeclarantes().colElementoSeleccionado();
    return seleccion && !seleccion->IsEmpty();
}

// Precondition: booHaySeleccion is true. The selection is dereferenced here without a test, and
// the callers check it first.
QString F_DECLARANTE_LISTA::strNifSeleccionado() const
{
    return grdDeclarantes().colElementoSeleccionado()->ItemText(kClaveNif);
}

// Builds a key in the shape the list uses for its own selection, fills in just the NIF and asks
// the list to move to it. Used after a reload, when the former selection may no longer match the
// rows.
void F_DECLARANTE_LISTA::PosicionarNif(const QString& p_strNif)
{
    ctrlLista& lista = grdDeclarantes();
    vb::CollectionPtr seleccion = vb::Collection::New();
    lista.InicializarColeccionSeleccion(*seleccion);
    lista.ModificarCampoElementoSel(*seleccion, kClaveNif, p_strNif);
    lista.Posicionar(seleccion);
}

// ---- Buttons ----------------------------------------------------------------------------------------

void F_DECLARANTE_LISTA::cmd_Click(int Index)
{
    // While an editor is being waited for, every button is ignored, Salir included, so the window
    // is not unloaded underneath EditarDeclarante.
    if (booEsperandoEditor())
        return;
    const vb::ErrorHandler error(QStringLiteral("Lista de declarantes"));
    // Salir is handled before the selection is examined, so the window can also be closed when the
    // list is empty.
    if (Index == 4) {
        Unload();
        return;
    }
    QString nif;
    // A return inside the lambda leaves just the lambda; this flag is what makes the method itself
    // stop when there is no selected row.
    bool seguir = true;
    vb::Trap(Componente(), error, [&] {
        // A new declarant needs no selected row. The NIF stays empty.
        if (Index == 0)
            return;
        if (grdDeclarantes().lngNumRegistros() < 1 || !booHaySeleccion()) {
            seguir = false;
            return;
        }
        nif = strNifSeleccionado();
    });
    if (!seguir)
        return;
    if (Index >= 0 && Index <= 3) {
        // The declarant may have been deleted from another workstation since the list was loaded.
        bool existe = true;
        // existe starts as true, so an error during the lookup is not reported as a deleted
        // declarant. The NIF change and the options menu, 5 and 7, skip this lookup.
        vb::Trap(Componente(), error, [&] {
            vb::CollectionPtr declarante = vb::Collection::New();
            existe = m_Declarante.booBAS_MEM(declarante, nif);
        });
        if (!existe) {
            vb::MsgBox(strMensaje(QStringLiteral("PAN"), 17), vb::vbExclamation, strTitulo());
            // The reload takes the vanished declarant out of the list.
            vb::Trap(Componente(), error, [&] { grdDeclarantes().CargarDatos(true); });
            return;
        }
    }
    switch (Index) {
    case 0:
    case 1:
        EditarDeclarante(Index, nif);
        break;
    case 2:
        BorrarDeclarante(nif);
        break;
    case 3:
        AbrirDeclaraciones(nif);
        break;
    case 5:
        ModificarNif(nif);
        break;
    case 7:
        // The menu opens at its button; its entries arrive later through mnuDAdjuntos_Click, which
        // reads the selection for itself.
        vb::Trap(Componente(), error, [&] {
            PopupMenu(CtlAs<forms::Menu>(QStringLiteral("mnuOtrasOpciones")), &Ctl(QStringLiteral("cmd"), 7));
        });
        break;
    default:
        break;
    }
}

// p_strNif goes in and out: it names the declarant to edit and comes back with the NIF that was
// saved, so the list can be positioned on it. For a new declarant it enters empty, and the saved
// record is the first to supply a NIF.
void F_DECLARANTE_LISTA::EditarDeclarante(int Index, QString& p_strNif)
{
    const vb::ErrorHandler error(QStringLiteral("Lista de declarantes"));
    forms::Screen::SetMousePointer(forms::vbHourglass);
    bool aceptado = false;
    vb::Trap(Componente(), error, [&] {
        vb::CollectionPtr registro = vb::Collection::New();
        DEKOR_2012_Datos::clsPresentador presentador;
        if (!presentador.booObtenerPresentador(*registro))
            return;
        m_Declarante.booObtenerDeclaranteRepresentante(*registro, p_strNif);
        auto editor = std::make_unique<DEKOR_2012_EntradaDatos::F_DECLARANTE>();
        editor->strIdioma = strIdioma;
        // Only an existing declarant is locked, since a new one has no record that another
        // workstation could hold.
        if (Index == 1) {
            editor->colDatos = registro;
            // A refused lock returns before Esperar(true), so the window is not left disabled, and
            // aceptado stays false, so nothing is reloaded.
            if (!Red().booBloquear(kDeclarante, p_strNif)) {
                forms::Screen::SetMousePointer(forms::vbDefault);
                vb::MsgBox(strMensaje(QStringLiteral("PAN"), 19), vb::vbInformation, strTitulo());
                return;
            }
        }
        forms::Screen::SetMousePointer(forms::vbDefault);
        Esperar(true);
        // The editor has a trap of its own so that an error in it still reaches Esperar(false) and
        // the unlock below. Without it the list would stay disabled and the declarant locked.
        vb::Trap(Componente(), error, [&] {
            editor->Show();
            editor->WaitUntilUnloaded();
        });
        Esperar(false);
        Red().Desbloquear(kDeclarante, QString());
        // colDatosGrabados is null when the editor saved nothing; p_strNif then keeps its value.
        if (editor->colDatosGrabados)
            p_strNif = editor->colDatosGrabados->ItemCollection(kDeclarante)->ItemText(QStringLiteral("NIF"));
        aceptado = editor->booAceptar;
    });
    // A cancelled editor leaves the list and its position untouched. After an accepted one the
    // order matters: the reload must bring in the new or renamed row before PosicionarNif looks
    // for it.
    if (aceptado)
        vb::Trap(Componente(), error, [&] {
            grdDeclarantes().CargarDatos(true, true);
            PosicionarNif(p_strNif);
            CargarValoresCombos();
        });
    // Restores the pointer on the paths that leave the trap early, such as a presenter that could
    // not be read.
    forms::Screen::SetMousePointer(forms::vbDefault);
}

void F_DECLARANTE_LISTA::BorrarDeclarante(const QString& p_strNif)
{
    vb::Trap(Componente(), QStringLiteral("Lista de declarantes"), [&] {
        // The lock is taken before the question and held while it is on screen, so an Edit on
        // another workstation, which asks for the same lock, is refused meanwhile. Both answers
        // reach the unlock at the end.
        if (!Red().booBloquear(kDeclarante, p_strNif)) {
            vb::MsgBox(strMensaje(QStringLiteral("PAN"), 19), vb::vbInformation, strTitulo());
            return;
        }
        // The question names the declarant it would delete: its NIF and its name as the list shows them.
        QString declarante = p_strNif;
        // The name is an aid to the reader, so errors in getting it are ignored and the question
        // falls back to the NIF. For example, NIF "123" and name "ABC  " give "123 ABC".
        vb::IgnoreErrors([&] {
            const vb::CollectionPtr& seleccion = grdDeclarantes().colElementoSeleccionado();
            if (seleccion && seleccion->Contains(kClaveNombre))
                declarante += QLatin1Char(' ') + seleccion->ItemText(kClaveNombre).trimmed();
        });
        // Message 2 is the question and message 31 takes the place of the usual window title.
        const int respuesta =
            vb::MsgBox(strMensaje(QStringLiteral("PAN"), 2) + QStringLiteral("\r\n\r\n") + declarante.trimmed(),
                       vb::vbYesNo | vb::vbQuestion, strMensaje(QStringLiteral("PAN"), 31));
        if (respuesta == vb::vbYes) {
            // A failure is reported by the record class; the list is reloaded all the same.
            m_Declarante.booEliminarDeclaranteRepresentante(p_strNif);
            ctrlLista& lista = grdDeclarantes();
            lista.CargarDatos(true, true);
            // The deleted NIF cannot be the target here, so the list is positioned on whatever
            // selection it holds after the reload.
            lista.Posicionar(lista.colElementoSeleccionado());
            CargarValoresCombos();
        }
        Red().Desbloquear(kDeclarante, QString());
    });
}

void F_DECLARANTE_LISTA::AbrirDeclaraciones(const QString& p_strNif)
{
    const vb::ErrorHandler error(QStringLiteral("Lista de declarantes"));
    bool bloqueado = false;
    // bloqueado starts as false, so an error while locking is treated like a lock held by someone
    // else: the user is told and the list stays open.
    vb::Trap(Componente(), error, [&] { bloqueado = Red().booBloquear(kDeclarante, p_strNif); });
    if (!bloqueado) {
        vb::MsgBox(strMensaje(QStringLiteral("PAN"), 19), vb::vbInformation, strTitulo());
        return;
    }
    // The lock stays while the declarant's declarations are open; the declarants list, opened again,
    // releases it.
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::Trap(Componente(), error, [&] {
        vb::CollectionPtr registro = vb::Collection::New();
        // Both calls fill the same collection, first with the declarant and then with the
        // declaration data. The declarations list is opened only when both succeed.
        if (!m_Declarante.booObtenerDeclarante(*registro, p_strNif))
            return;
        if (!m_Declaracion.booObtenerDeclaracion(*registro, 0, QString(), 1, strIdioma))
            return;
        // colAcotacion goes along so that the window opened next receives the current name range.
        VentanaPrincipal<DEKOR_2012_Inicio::IListasMdi>().ListaDeclaraciones(registro, colAcotacion);
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
    Unload();
}

// Changing a NIF asks for exclusive access instead of the declarant's record lock, and is refused
// when that cannot be obtained. An error while connecting counts as a refusal, because exclusivo
// starts as false.
void F_DECLARANTE_LISTA::ModificarNif(const QString& p_strNif)
{
    const vb::ErrorHandler error(QStringLiteral("Lista de declarantes"));
    bool exclusivo = false;
    vb::Trap(Componente(), error, [&] { exclusivo = Red().booConectarAccesoExclusivo(); });
    if (!exclusivo) {
        vb::MsgBox(strMensaje(QStringLiteral("PAN"), 9), vb::vbExclamation, strTitulo());
        return;
    }
    QString nif = p_strNif;
    bool modificado = false;
    vb::Trap(Componente(), error, [&] {
        clsModNifPrivada frente;
        // dialogo refers to a form reached through frente. Its settings must be written before
        // frente.ModificarNif() runs, and its results copied to the outer locals before frente is
        // destroyed at the end of the block.
        F_NIF& dialogo = *frente.frmNif;
        dialogo.strNif = p_strNif;
        dialogo.strIdioma = strIdioma;
        dialogo.strMensajeDup = strMensaje(QStringLiteral("CLS"), 42);
        dialogo.strTabla = QStringLiteral("DECLARANTES");
        dialogo.strCampo = QStringLiteral("NIF");
        dialogo.strMensajeProhibido = strMensaje(QStringLiteral("CLS"), 44);
        frente.ModificarNif();
        modificado = dialogo.booModificado;
        if (modificado)
            nif = dialogo.strNif;
    });
    // Shared access again, whatever the dialog did.
    vb::Trap(Componente(), error, [&] { Red().booConectarAccesoCompartido(); });
    forms::DoEvents();
    // The reload waits until shared access has been requested. The list is positioned on the new
    // NIF, since the old one is no longer in the table.
    if (modificado)
        vb::Trap(Componente(), error, [&] {
            grdDeclarantes().CargarDatos(true, true);
            PosicionarNif(nif);
        });
}

void F_DECLARANTE_LISTA::grdDeclarantes_DblClick()
{
    // A double click acts as Modificar and goes through the same checks on selection, existence
    // and lock.
    vb::IgnoreErrors([&] { cmd_Click(1); });
}

void F_DECLARANTE_LISTA::grdDeclarantes_BeforePrint()
{
    vb::IgnoreErrors([&] { PrepararImpresion(1, 10); });
}

// ---- Attached documents -----------------------------------------------------------------------------

void F_DECLARANTE_LISTA::mnuDAdjuntos_Click(int Index)
{
    using DEKOR_2012_Inicio::TipoDocumentoAdjunto;
    vb::Trap(Componente(), QStringLiteral("mnuDAdjuntos"), [&] {
        const std::shared_ptr<DEKOR_2012_Inicio::IDocumentosAdjuntos> fabrica =
            DEKOR_2012_Inicio::IDocumentosAdjuntos::Actual();
        // The menu's enabled state was set once, at load, so the factory is tested again here. The
        // selection test is required by strNifSeleccionado.
        if (!fabrica || !booHaySeleccion())
            return;
        const QString nif = strNifSeleccionado();
        vb::CollectionPtr declarante = vb::Collection::New();
        m_Declarante.booBAS_MEM(declarante, nif);
        const QString nombre = Propiedad(kDeclarante, QStringLiteral("NOM"), declarante);
        const QString nifRepresentante = Propiedad(kDeclarante, QStringLiteral("NIF_REPR"), declarante);
        // Without a representative these stay empty and are still passed on, so the document
        // receives blank fields.
        QString nom, sig, via, num, piso, mun, pro, cpo, esc, man, tel;
        if (!nifRepresentante.trimmed().isEmpty()) {
            vb::CollectionPtr representante = vb::Collection::New();
            m_Representante.booBAS_MEM(representante, nifRepresentante);
            const auto leer = [&](const char* propiedad) {
                return Propiedad(kRepresentante, QString::fromLatin1(propiedad), representante);
            };
            nom = leer("NOM");
            sig = leer("SIG");
            via = leer("VIA");
            num = leer("NUM");
            piso = leer("PISO");
            mun = leer("MUN");
            pro = leer("PRO");
            cpo = leer("CPO");
            esc = leer("ESC");
            man = leer("MAN");
            tel = leer("TEL");
        }
        // The range is checked before the casts below, because a cast would accept any integer.
        if (Index < 1 || Index > 3)
            return;
        std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto> documento =
            fabrica->Crear(static_cast<TipoDocumentoAdjunto>(Index));
        if (!documento)
            return;
        // The second argument tells whose data is given: false for the declarant, true for the
        // representative.
        documento->AsignarNIF(nif, false);
        documento->AsignarNombre(nombre, false);
        documento->AsignarNIF(nifRepresentante, true);
        documento->AsignarNombre(nom, true);
        documento->AsignarCPO(cpo, true);
        // Trimming drops the joining space when either part is empty: "CL" and "MAYOR" give "CL
        // MAYOR", while an empty sig gives "MAYOR".
        documento->AsignarDomicilio((sig + QLatin1Char(' ') + via).trimmed(), true);
        documento->AsignarMunicipio(mun, true);
        documento->AsignarNumero(num, true);
        documento->AsignarPiso(piso, true);
        documento->AsignarEscalera(esc, true);
        documento->AsignarPuerta(man, true);
        documento->AsignarProvincia(pro, true);
        // The telephone is left out for the Recurso type.
        if (Index != static_cast<int>(TipoDocumentoAdjunto::Recurso))
            documento->AsignarTelefono(tel, true);
        const auto& g = VarGlobal::Instance();
        documento->setStrBDZuvozazaZazaz(VUV_FIC::strComponerRuta(g.strRutaAplicacion, QStringLiteral("REZIRE12.DOZ")));
        documento->setStrBDEscrituraQJ(VUV_FIC::strComponerRuta(g.strCarpetaTrabajo, QStringLiteral("ZEZUVI12.MDB")));
        // A local copy is passed, so strIdioma keeps its value whatever the call does with its
        // argument.
        QString idioma = strIdioma;
        // Revision 0 gives false; 1 and above give true.
        const bool pruebas = g.intAppRevision >= 1;
        switch (static_cast<TipoDocumentoAdjunto>(Index)) {
        case TipoDocumentoAdjunto::Rectificacion:
            documento->MostrarRectificacion(idioma, QStringLiteral("349"), pruebas);
            break;
        case TipoDocumentoAdjunto::Requerimiento:
            documento->MostrarRequerimiento(idioma, QStringLiteral("349"), pruebas);
            break;
        case TipoDocumentoAdjunto::Recurso:
            documento->MostrarRecurso(idioma, QStringLiteral("349"), pruebas);
            break;
        }
    });
}

// ---- Name filter ------------------------------------------------------------------------------------

void F_DECLARANTE_LISTA::CargarCombo(int Index, const QString& p_strSQL)
{
    vb::Trap(Componente(), QStringLiteral("Cargar combo"), [&] {
        forms::ComboBox& caja = cbo(Index);
        // The entry for no limit must be added first: cbo_Click recognises it by index 0, not by
        // its text.
        caja.AddItem(strTodos());
        vb::Collection filas;
        VUV_BAS::booConsultaDAO(VarGlobal::Instance().objBDEscritura->Dtb, filas, p_strSQL);
        // Each row is itself a collection, and Item(1) is its first column, the CODIGO selected by
        // the query.
        for (const QVariant& v : filas)
            caja.AddItem(vb::CStr(vb::ToCollection(v)->Item(1)));
    });
}

// Refills both boxes while keeping the user's choices: the texts are remembered, the boxes emptied
// and filled, and the texts searched for again. Text is used because a letter's index may shift
// when the table changes.
void F_DECLARANTE_LISTA::CargarValoresCombos()
{
    vb::Trap(Componente(), QStringLiteral("Cargar valores combo"), [&] {
        vb::Collection recordados;
        // A box with no entries is not remembered, so on the first load recordados stays empty and
        // both boxes start at index 0.
        for (int i = 0; i <= 1; ++i)
            if (cbo(i).ListCount() > 0)
                recordados.Add(cbo(i).Text(), QStringLiteral("K_%1").arg(i));
        for (int i = 0; i <= 1; ++i)
            cbo(i).Clear();
        for (int i = 0; i <= 1; ++i)
            CargarCombo(i, QStringLiteral("SELECT CODIGO FROM ABECEDARIO ORDER BY CODIGO"));
        for (int i = 0; i <= 1; ++i) {
            forms::ComboBox& caja = cbo(i);
            if (recordados.IsEmpty()) {
                caja.SetListIndex(0);
                continue;
            }
            const QString texto = recordados.ItemText(QStringLiteral("K_%1").arg(i));
            int encontrado = -1;
            for (int j = 0; j < caja.ListCount() && encontrado < 0; ++j)
                if (caja.List(j) == texto)
                    encontrado = j;
            caja.SetListIndex(encontrado);
        }
    });
}

// Keeps the range flag, the entry in colAcotacion and the list in step. Picking "C" in box 0
// raises the flag, stores C with >= under NOMBRE_DESDE and reloads; picking the first entry
// afterwards removes that entry, lowers the flag and reloads.
void F_DECLARANTE_LISTA::cbo_Click(int Index)
{
    vb::Trap(Componente(), QStringLiteral("Combo Click"), [&] {
        forms::ComboBox& caja = cbo(Index);
        // Emptying the box is no choice.
        if (caja.ListIndex() < 0)
            return;
        bool refrescar = true;
        QString nif;
        // The NIF is taken before the reload, so the same declarant can be looked for in the
        // narrowed list.
        if (grdDeclarantes().lngNumRegistros() > 0 && booHaySeleccion())
            nif = strNifSeleccionado();
        const bool todos = caja.ListIndex() == 0;
        const QString valor = caja.Text();
        const QString campo = Index == 0 ? kDesde : kHasta;
        const QString operador = Index == 0 ? QStringLiteral(">=") : QStringLiteral("<=");
        bool& acotacion = Index == 0 ? booAcotacionDesde : booAcotacionHasta;
        // acotacion is a reference to the member and is overwritten below, so its former value
        // must be saved here.
        const bool vigente = acotacion;
        // No limit was active and none is chosen, so the reload is skipped. Entries supplied by
        // the opener also survive the first filling of the boxes this way, because colAcotacion is
        // not touched.
        if (!vigente && todos)
            refrescar = false;
        acotacion = !todos;
        if (!refrescar)
            return;
        // The old entry is removed when a limit is replaced as well as when it is lifted, so a new
        // letter does not meet the previous one under the same key.
        if ((vigente || todos) && colAcotacion->Contains(campo))
            colAcotacion->Remove(campo);
        if (!todos)
            AgregarAcotacion(DEKOR_2012_Listas::FilterEntry(valor, campo, operador), campo);
        ctrlLista& lista = grdDeclarantes();
        // The condition must be rebuilt after colAcotacion has changed and before the list is
        // read.
        lista.SetstrSQLWhere(strComponerSQLFiltro());
        forms::DoEvents();
        lista.CargarDatos(true, true);
        PosicionarNif(nif);
    });
}

void F_DECLARANTE_LISTA::AgregarAcotacion(const vb::CollectionPtr& p_colEntrada, const QString& p_strCampo)
{
    vb::IgnoreErrors([&] { DEKOR_2012_Listas::StoreFilterEntry(*colAcotacion, p_colEntrada, p_strCampo); });
}

QString F_DECLARANTE_LISTA::strComponerSQLFiltro()
{
    return vb::Trap(Componente(), QStringLiteral("Componer SQL filtro"), QString(),
                    [&] { return DEKOR_2012_Listas::NameFilterCondition(*colAcotacion); });
}

// Turns the saved entries back into combo choices. A limit with no entry, or with a value the box
// does not offer, leaves that box as it was.
void F_DECLARANTE_LISTA::RestaurarAcotacion()
{
    vb::IgnoreErrors([&] {
        for (int i = 0; i <= 1; ++i) {
            const QString campo = i == 0 ? kDesde : kHasta;
            if (!colAcotacion->Contains(campo))
                continue;
            const QString valor = colAcotacion->ItemCollection(campo)->ItemText(QStringLiteral("VALOR"));
            forms::ComboBox& caja = cbo(i);
            for (int j = 0; j < caja.ListCount(); ++j)
                if (caja.List(j) == valor) {
                    caja.SetListIndex(j);
                    break;
                }
        }
    });
}

} // namespace DEKOR_2012_Listas_Formularios
