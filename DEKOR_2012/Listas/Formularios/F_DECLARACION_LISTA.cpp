/*
 * Runs one declarant's list of declarations: each action changes the data or the filter condition,
 * then RecargarLista reads the rows again and Posicionar selects one by its key of NIF, exercise,
 * period and sequence. Buttons and double-click meet in cmd_Click, which takes the key from the
 * selected row and branches to create, open, delete or copy. The filter boxes keep one condition
 * each in colCondiciones, and the SQL condition is composed anew from them and strNif. colDatos
 * carries the declarant and the current declaration; it is lent piecewise to the declaration form
 * and replaced by that form's own collection afterwards. Exit must set m_booSalir before
 * unloading, because Form_Unload decides from it whether to release the lock.
 */
#include "Listas/Formularios/F_DECLARACION_LISTA.h"

#include "Comun/VUV_BAS.h"
#include "Comun/VUV_COL.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FOR.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/Verbos.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperacion.h"
#include "Datos/clsRectificacion349.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_PERIODO.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/IListasMdi.h"
#include "Inicio/Mdi.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/ListFilters.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QHash>

#include <algorithm>

namespace DEKOR_2012_Listas_Formularios {

namespace {

using DEKOR_2012_ListaPaginada::ctrlLista;
using namespace forms::kind;

// The numbers given to the buttons and filters are the Index values that cmd_Click and cbo_Click
// switch on: 0 to 3 for new, open, delete and copy, 5 for exit, and 0 to 2 for exercise, period
// and type. Renumbering an entry here means changing those switches and the cbo(n) calls too.
constexpr forms::ControlDef kControles[] = {
    DEKOR_LISTA_MARCO(9360, 6420, 9120, "Lista de declaraciones_"),
    {"LblDat", 0, Label, {"Fra", 0}, {120, 540, 9120, 255}, {{"Caption", "Declarante_"}}},
    DEKOR_LISTA_FILTRO(0, "Ejercicio_", 120, 1095, 1260, 1215, 900),
    DEKOR_LISTA_FILTRO(1, "Periodo_", 2640, 855, 3540, 2775, 900),
    DEKOR_LISTA_FILTRO(2, "Tipo_", 6420, 690, 7140, 2100, 900),
    DEKOR_LISTA_REJILLA("grdDeclaraciones", 1380, 9120, 4380, 3),
    DEKOR_LISTA_BOTON(0, "&Nueva_", 120, 5940, 1215, 4),
    DEKOR_LISTA_BOTON(1, "&Abrir_", 1440, 5940, 1215, 5),
    DEKOR_LISTA_BOTON(2, "&Borrar_", 2760, 5940, 1215, 6),
    DEKOR_LISTA_BOTON(3, "&Copiar_", 4080, 5940, 1215, 7),
    DEKOR_LISTA_SALIR(5, "&Salir_", 8040, 5940, 1215, 8),
};

// These two strings serve both as keys in colDatos and as the object names passed to the object
// manager; the first also names the lock released in Form_Unload. The declaration form receives
// its records under the same keys.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");

VarGlobal::Globals& G()
{
    return VarGlobal::Instance();
}

// A property of a record instance through the object manager; `valor` comes in with the property's
// memory type.
QVariant Propiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::CollectionPtr& p_colObjeto,
                   QVariant valor)
{
    // Without an object manager or a record, the value passed in comes back as it was, so callers
    // choose the fallback through the last argument: an empty string for texts, a 32-bit zero for
    // numbers.
    if (G().objGestorObjetos && p_colObjeto)
        G().objGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, valor, *p_colObjeto);
    return valor;
}

} // namespace

const forms::ControlTable F_DECLARACION_LISTA::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_DECLARACION_LISTA);

F_DECLARACION_LISTA::F_DECLARACION_LISTA()
    : ProgramListWindow(QStringLiteral("F_DECLARACION_LISTA"), QStringLiteral("grdDeclaraciones"), 0)
{
    ConstruirHijaMdi(QStringLiteral("Lista de declaraciones_"), 9600, 6600, Controles);
    // One handler serves a whole group of controls, and the Index argument tells them apart.
    On("cmd_Click", &F_DECLARACION_LISTA::cmd_Click);
    On("cbo_Click", &F_DECLARACION_LISTA::cbo_Click);
    ConectarLista(&F_DECLARACION_LISTA::grdDeclaraciones_DblClick, &F_DECLARACION_LISTA::grdDeclaraciones_BeforePrint,
                  &F_DECLARACION_LISTA::grdDeclaraciones_BeforeShow);
}

// ---- Life -------------------------------------------------------------------------------------------

void F_DECLARACION_LISTA::Form_Load()
{
    // One error description serves the separately trapped steps below. Trapping them one by one
    // means that a failure to write the heading, for example, does not keep the list from being
    // prepared and loaded.
    const vb::ErrorHandler error(QStringLiteral("Carga de la pantalla"));
    AplicarPantalla(error);
    vb::Trap(Componente(), error, [&] { MostrarDeclarante(); });
    vb::Trap(Componente(), error, [&] {
        PrepararLista({VUV_FIC::strComponerRuta(G().strRutaAplicacion, DEKOR_2012_Inicio::Mdi::kFicheroINI),
                       G().objBDLectura->Dtb, G().objBDEscritura->Dtb, strIdioma, QStringLiteral("LST04_ITEM"), 18,
                       {1, 2, 3}});
        NombrarRegistros(9);
        // The empty collection stands for no filters, so the condition names the declarant alone.
        // It has to be set before RecargarLista below, which does the first load.
        grdDeclaraciones().SetstrSQLWhere(DEKOR_2012_Listas::DeclarationFilterCondition(strNif, vb::Collection()));
    });
    RecargarLista(lngEjercicio, strCodPeriodo, lngSecuencia);
    // The boxes are filled after the rows have been loaded. Setting them to their first entry
    // needs no second load, because no condition flag is set yet and cbo_Click then returns early.
    vb::Trap(Componente(), error, [&] { CargarValoresCombos(); });
    booPosicionar = true;
    forms::Screen::SetMousePointer(forms::vbDefault);
}

void F_DECLARACION_LISTA::Form_Activate()
{
    // The positioning step is handed over as a callback, leaving ActivarLista to decide when it
    // runs. All three parts are needed: exercise 2012 with a blank period, or with sequence 0,
    // selects nothing.
    ActivarLista(9, [&] {
        // A declaration without a key (opened from the declarants list) preselects nothing.
        if (lngEjercicio != 0 && !strCodPeriodo.trimmed().isEmpty() && lngSecuencia != 0)
            Posicionar(strNif, lngEjercicio, strCodPeriodo, lngSecuencia);
    });
}

void F_DECLARACION_LISTA::Form_Unload(int& Cancel)
{
    ListWindow::Form_Unload(Cancel);
    // Closed other than by Exit: nobody else will release the declarant's lock.
    if (!m_booSalir)
        vb::IgnoreErrors([&] {
            // Errors are dropped here so that a failed release cannot stop the window from
            // closing.
            if (G().objGestorRed)
                G().objGestorRed->Desbloquear(kDeclarante, QString());
        });
}

bool F_DECLARACION_LISTA::booRegistroVigente(const dao::DatabasePtr& p_BD)
{
    // The query goes to the database passed in, not to the global one, so the answer concerns
    // exactly the data being checked. No row means that the declarant does not exist there.
    return p_BD->HasRows(QStringLiteral("SELECT [NIF] FROM [DECLARANTES] WHERE [NIF] = ?"), {strNif});
}

void F_DECLARACION_LISTA::DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after,
                                           bool replaced)
{
    // The base class reacts first, and IsLoaded is asked only afterwards, so a window that is no
    // longer loaded by then is not touched.
    ProgramListWindow::DatabaseReopened(before, after, replaced);
    if (!replaced || !IsLoaded() || booEsperandoEditor())
        return;
    // The declarant as the restore left it; while the declaration form is open, the list takes the
    // declarant that form shows once it closes.
    vb::Trap(Componente(), QStringLiteral("Carga de la pantalla"), [&] {
        // The record is read into a local collection and colDatos changes only once the read has
        // succeeded. If it fails, the previous declarant stays in place and the heading with it.
        vb::CollectionPtr declarante;
        if (!DEKOR_2012_Datos::clsDeclarante().booBAS_MEM(declarante, strNif))
            return;
        // The old entry must go first because its key is already taken. The current declaration,
        // held under its own key, is not affected.
        colDatos->Remove(kDeclarante);
        colDatos->Add(vb::ToVariant(declarante), kDeclarante);
        MostrarDeclarante();
    });
}

// ---- The list ---------------------------------------------------------------------------------------

void F_DECLARACION_LISTA::MostrarDeclarante()
{
    // The heading is built from colDatos, so it must be called again after each replacement of the
    // declarant, as well as after a change of language. The same caption is later passed to the
    // print preparation.
    const vb::CollectionPtr declarante = colDatos->ItemCollection(kDeclarante);
    CtlAs<forms::Label>(QStringLiteral("LblDat"), 0)
        .SetCaption(QStringLiteral(" ") + strMensaje(QStringLiteral("CLS"), 19) + QStringLiteral("  ") +
                    declarante->ItemText(QStringLiteral("NIF")) + QStringLiteral(" - ") +
                    declarante->ItemText(QStringLiteral("NOM")));
}

// Builds a selection element holding the full key and asks the list to go to it. The NIF is part
// of the key although the list shows a single declarant.
void F_DECLARACION_LISTA::Posicionar(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                     int32_t p_lngSecuencia)
{
    ctrlLista& lista = grdDeclaraciones();
    vb::CollectionPtr seleccion = vb::Collection::New();
    // The collection is initialised by the list before its fields are modified by name; the
    // numeric parts are passed as text.
    lista.InicializarColeccionSeleccion(*seleccion);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF"), p_strNif);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("EJERCICIO"), QString::number(p_lngEjercicio));
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("COD_PERIODO"), p_strCodPeriodo);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("SECUENCIA"), QString::number(p_lngSecuencia));
    lista.Posicionar(seleccion);
}

// Loads the rows and, given a complete key, selects that declaration. Callers without a key pass
// 0, an empty period and 0, which reloads without positioning. The period is taken by value
// because it is normalised here.
void F_DECLARACION_LISTA::RecargarLista(int32_t p_lngEjercicio, QString p_strCodPeriodo, int32_t p_lngSecuencia)
{
    auto& marco = CtlAs<forms::WidgetControl>(QStringLiteral("Fra"), 0);
    // Only the work that can fail is inside this block. Enabling the frame and restoring the
    // pointer come after it, so a failed load cannot leave the window dead under an hourglass.
    vb::IgnoreErrors([&] {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        marco.SetEnabled(false);
        // Brings the period to the form used for the comparison: " 1t " becomes "1T", and a period
        // of blanks becomes empty and counts as no key.
        p_strCodPeriodo = p_strCodPeriodo.trimmed().toUpper();
        grdDeclaraciones().CargarDatos(true, true);
        if (p_lngEjercicio != 0 && !p_strCodPeriodo.isEmpty() && p_lngSecuencia != 0)
            Posicionar(strNif, p_lngEjercicio, p_strCodPeriodo, p_lngSecuencia);
    });
    // Pending events are processed while the frame is still disabled, so clicks made during the
    // load are spent on a disabled frame instead of starting another action once it is enabled.
    forms::DoEvents();
    marco.SetEnabled(true);
    forms::Screen::SetMousePointer(forms::vbDefault);
    forms::DoEvents();
}

void F_DECLARACION_LISTA::grdDeclaraciones_BeforeShow(vb::Collection& p_colElemento, QString& /*p_strMarca*/)
{
    // Turns the period and type codes of a row into texts just before it is shown. Both lookups
    // come before both replacements, so an error raised in either leaves the row with its two
    // codes, not half translated.
    vb::Trap(Componente(), QStringLiteral("grdDeclaraciones_BeforeShow"), [&] {
        auto& validar = *G().objGestorValidar;
        const vb::CollectionPtr listas = G().colListas;
        QString periodo;
        bool encontrado = false;
        QString codigo = p_colElemento.ItemText(QStringLiteral("COD_PERIODO"));
        validar.booRecuperarCodPeriodo(*listas->ItemCollection(QStringLiteral("PERIODOS")), periodo, encontrado,
                                       strIdioma, codigo, true);
        // Every type shows its text, the normal one too: a column left blank on most rows tells nothing.
        QString tipo;
        const QString codigoTipo = p_colElemento.ItemText(QStringLiteral("TIPO"));
        validar.booRecuperarDescTDeclaracion(*listas->ItemCollection(QStringLiteral("TIPO_DEC")), tipo,
                                             codigoTipo.trimmed(), strIdioma);
        VUV_COL::SustituirElementoConClave(p_colElemento, QStringLiteral("COD_PERIODO"), periodo);
        VUV_COL::SustituirElementoConClave(p_colElemento, QStringLiteral("TIPO"), tipo);
    });
}

void F_DECLARACION_LISTA::grdDeclaraciones_BeforePrint()
{
    // Passes on the caption already on screen, so the printout gets the same declarant text, in
    // the same language, as the window. An error here is dropped without a message.
    vb::IgnoreErrors([&] { PrepararImpresion(0, 9, CtlAs<forms::Label>(QStringLiteral("LblDat"), 0).Caption()); });
}

// ---- Buttons ----------------------------------------------------------------------------------------

void F_DECLARACION_LISTA::cmd_Click(int Index)
{
    // Covers double-click as well, since it comes through this method. While the declaration form
    // is open, no action may reload the list or replace colDatos beneath it.
    if (booEsperandoEditor())
        return;
    const vb::ErrorHandler error(QStringLiteral("Lista de declaraciones"));
    if (Index == 5) {
        // Once the declarants list has opened again it owns the declarant's lock; otherwise the close
        // releases it.
        m_booSalir = vb::Trap(Componente(), error, [&] {
            VentanaPrincipal<DEKOR_2012_Inicio::IListasMdi>().ListaDeclarantes(colDatos->ItemCollection(kDeclarante),
                                                                               colAcotacionDeclarantes, false, true);
        });
        // Unloading runs Form_Unload, which reads m_booSalir; the flag must therefore be settled
        // before this call. The window closes even when the declarants list could not be opened.
        Unload();
        return;
    }
    QString nif;
    int32_t ejercicio = 0, secuencia = 0;
    QString codigoPeriodo;
    vb::CollectionPtr seleccion;
    // A return inside the lambda leaves only the lambda, so this flag carries the decision to stop
    // out to the method.
    bool seguir = true;
    vb::Trap(Componente(), error, [&] {
        if (Index == 0) {
            // A new declaration needs no selected row, only the declarant, so this branch works on
            // an empty list. The selection stays null and the rest of the key stays at zero and
            // empty.
            nif = vb::CStr(
                Propiedad(kDeclarante, QStringLiteral("NIF"), colDatos->ItemCollection(kDeclarante), QString()));
            return;
        }
        seleccion = grdDeclaraciones().colElementoSeleccionado();
        // Open, delete and copy act on a row; with an empty list or nothing selected they end
        // quietly.
        if (grdDeclaraciones().lngNumRegistros() < 1 || !seleccion || seleccion->IsEmpty()) {
            seguir = false;
            return;
        }
        nif = seleccion->ItemText(QStringLiteral("NIF"));
        ejercicio = Entero(seleccion->Item(QStringLiteral("EJERCICIO")));
        codigoPeriodo = seleccion->ItemText(QStringLiteral("COD_PERIODO"));
        secuencia = Entero(seleccion->Item(QStringLiteral("SECUENCIA")));
    });
    if (!seguir)
        return;
    switch (Index) {
    case 0:
        vb::Trap(Componente(), error, [&] {
            // The dialog starts with the declarant and an empty key. Being modal, Show returns
            // only when it has closed, so its fields can be read right after.
            auto dialogo = std::make_unique<DEKOR_2012_EntradaDatos::F_PERIODO>();
            dialogo->strNif = nif;
            dialogo->lngEjercicio = 0;
            dialogo->strPeriodo = QString();
            dialogo->lngSecuencia = 0;
            dialogo->strIdioma = strIdioma;
            dialogo->booAlta = true;
            dialogo->Show(forms::vbModal);
            // Accepted: the key of the declaration just stored.
            if (dialogo->booModificado) {
                nif = dialogo->strNif;
                ejercicio = dialogo->lngEjercicio;
                codigoPeriodo = dialogo->strPeriodo;
                secuencia = dialogo->lngSecuencia;
            }
        });
        // If the dialog was cancelled, the key is still 0, empty and 0: the list reloads without
        // positioning and the condition below opens nothing. If it was accepted, this call selects
        // the new declaration, which has to happen before cmd_Click(1), as that takes its key from
        // the selected row.
        RecargarLista(ejercicio, codigoPeriodo, secuencia);
        if (ejercicio >= 1 && !codigoPeriodo.trimmed().isEmpty() && secuencia >= 1)
            cmd_Click(1);
        break;
    case 1:
        MostrarDeclaracion(seleccion);
        break;
    case 2:
        vb::Trap(Componente(), error, [&] {
            if (vb::MsgBox(strMensaje(QStringLiteral("PAN"), 1), vb::vbYesNo | vb::vbQuestion,
                           strMensaje(QStringLiteral("PAN"), 30)) != vb::vbYes)
                return;
            forms::Screen::SetMousePointer(forms::vbHourglass);
            {
                // The inner braces end the object's life before the list is read again.
                DEKOR_2012_Datos::clsDeclaracion declaracion;
                declaracion.booEliminarDeclaracionOperRect(nif, ejercicio, codigoPeriodo, secuencia, strIdioma);
            }
            forms::Screen::SetMousePointer(forms::vbDefault);
            ctrlLista& lista = grdDeclaraciones();
            // The deleted key can no longer be looked for, so the list is loaded first and then
            // positioned on whatever row it reports as selected. This is also why RecargarLista,
            // which wants a key, is not used here.
            lista.CargarDatos(true, true);
            lista.Posicionar(lista.colElementoSeleccionado());
        });
        break;
    case 3:
        CopiarDeclaracion(seleccion);
        break;
    default:
        break;
    }
}

void F_DECLARACION_LISTA::grdDeclaraciones_DblClick()
{
    // Goes through the Open button's path so that the same checks apply: no form open already, and
    // a row selected.
    vb::IgnoreErrors([&] { cmd_Click(1); });
}

// Reads the declaration named by the row, lends it with the declarant to a new form, waits for
// that form to unload, then adopts its data and reloads the list. If the declaration cannot be
// read, no form opens and the list stays as it is.
void F_DECLARACION_LISTA::MostrarDeclaracion(const vb::CollectionPtr& p_colElemento)
{
    const vb::ErrorHandler error(QStringLiteral("Mostrar Declaración"));
    vb::Trap(Componente(), error, [&] {
        int32_t ejercicio = Entero(p_colElemento->Item(QStringLiteral("EJERCICIO")));
        QString periodo = p_colElemento->ItemText(QStringLiteral("COD_PERIODO"));
        int32_t secuencia = Entero(p_colElemento->Item(QStringLiteral("SECUENCIA")));
        vb::CollectionPtr declaracion = vb::Collection::New();
        {
            // The data object lives only for this read and is gone before the form opens.
            DEKOR_2012_Datos::clsDeclaracion declaraciones;
            if (!declaraciones.booBAS_MEM(declaracion, colDatos->ItemCollection(kDeclarante), ejercicio, periodo,
                                          secuencia, strIdioma))
                return;
        }
        auto formulario = std::make_unique<DEKOR_2012_EntradaDatos::F_DECLARACION>();
        // The form works on its own collection, which must hold both records before it is shown.
        formulario->colDatos->Add(colDatos->Item(kDeclarante), kDeclarante);
        formulario->colDatos->Add(vb::ToVariant(declaracion), kDeclaracion);
        formulario->strIdioma = strIdioma;
        // From here booEsperandoEditor holds back the buttons and the handling of a restored
        // database. The showing and waiting have a trap of their own so that Esperar(false) is
        // reached even if they fail; otherwise this window would stay disabled and refuse to
        // close.
        Esperar(true);
        vb::Trap(Componente(), error, [&] {
            formulario->Show();
            formulario->WaitUntilUnloaded();
        });
        Esperar(false);
        // The declaration as the form left it: its key may have changed there, and a restore meanwhile
        // reloaded its declarant.
        colDatos = formulario->colDatos;
        MostrarDeclarante();
        const vb::CollectionPtr actual = colDatos->ItemCollection(kDeclaracion);
        // The key is read again from the returned record instead of reusing the values taken
        // before. If the user changed the period in the form, the old key would no longer find the
        // row.
        ejercicio = vb::CLng(Propiedad(kDeclaracion, QStringLiteral("EJERCICIO"), actual, QVariant(qint32(0))));
        periodo = vb::CStr(Propiedad(kDeclaracion, QStringLiteral("COD_PERIODO"), actual, QString()));
        secuencia = vb::CLng(Propiedad(kDeclaracion, QStringLiteral("SECUENCIA"), actual, QVariant(qint32(0))));
        RecargarLista(ejercicio, periodo, secuencia);
    });
}

// Gathers the source declaration with its operations and rectifications in one collection, gives
// it a new sequence number, and stores everything as new records. The list and colDatos change
// only after the transaction is confirmed.
void F_DECLARACION_LISTA::CopiarDeclaracion(const vb::CollectionPtr& p_colElemento)
{
    vb::Trap(Componente(), QStringLiteral("Copiar Declaracion"), [&] {
        const int32_t ejercicio = Entero(p_colElemento->Item(QStringLiteral("EJERCICIO")));
        const QString periodo = p_colElemento->ItemText(QStringLiteral("COD_PERIODO"));
        const int32_t secuencia = Entero(p_colElemento->Item(QStringLiteral("SECUENCIA")));
        const QVariant declarante = colDatos->Item(kDeclarante);
        vb::CollectionPtr nuevo = vb::Collection::New();
        nuevo->Add(declarante, kDeclarante);
        DEKOR_2012_Datos::clsDeclaracion declaraciones;
        DEKOR_2012_Datos::clsOperacion operaciones;
        DEKOR_2012_Datos::clsRectificacion349 rectificaciones;
        // The order matters: each call works on the same collection, and the first puts in it the
        // declaration whose rows the other two fetch. The first failure ends the copy before
        // anything is written.
        if (!declaraciones.booObtenerDeclaracion(*nuevo, ejercicio, periodo, secuencia, strIdioma) ||
            !operaciones.booObtenerRelacionOperaciones(*nuevo, strIdioma) ||
            !rectificaciones.booObtenerRelacionRectificaciones(*nuevo, strIdioma))
            return;
        // The new number must be in place before the declaration is taken out below, because that
        // record goes along with every row stored.
        declaraciones.CalcularSecuencia(*nuevo);
        const QVariant declaracion = nuevo->Item(kDeclaracion);
        // The copy is stored whole or not at all: its declaration, every operation and every
        // rectification, in one unit of the user database.
        DEKOR_2012_Datos::Verbos::Transaccion transaccion;
        vb::CollectionPtr registro = vb::Collection::New();
        registro->Add(declarante, kDeclarante);
        registro->Add(declaracion, kDeclaracion);
        bool fallo = !declaraciones.booMEM_BAS(*registro, QString(), 0, QString(), 0, true, strIdioma);
        // The class is a generic parameter because operations and rectifications are stored by
        // different classes through the same call. An earlier failure makes the whole step a
        // no-op: if the declaration was not stored, neither list is tried.
        const auto copiar = [&](const QString& p_strLista, const QString& p_strObjeto, auto& p_Clase) {
            if (fallo)
                return;
            bool falloLista = false;
            for (const QVariant& v : *nuevo->ItemCollection(p_strLista)) {
                // A fresh collection for each row, since each row goes in under the same key. It
                // travels with the copy's declaration, not the source's.
                vb::CollectionPtr fila = vb::Collection::New();
                fila->Add(declarante, kDeclarante);
                fila->Add(declaracion, kDeclaracion);
                fila->Add(v, p_strObjeto);
                // A failed row does not end the loop. If the second of five fails, the other three
                // are still tried, but the list counts as failed and everything is undone.
                if (!p_Clase.booMEM_BAS(*fila, *fila, true, strIdioma))
                    falloLista = true;
            }
            fallo = falloLista;
        };
        copiar(QStringLiteral("OPERACIONES"), QStringLiteral("OPERACION"), operaciones);
        copiar(QStringLiteral("RECTIFICACIONES"), QStringLiteral("RECTIFICACION"), rectificaciones);
        if (fallo) {
            // Leaves before colDatos is touched, so the current declaration and the rows shown
            // remain those from before the copy.
            transaccion.Deshacer();
            return;
        }
        // Confirmed before the reload below, so that the list finds the copy among the stored
        // rows.
        transaccion.Confirmar();
        // The copy becomes the list's current declaration.
        if (colDatos->Contains(kDeclaracion))
            colDatos->Remove(kDeclaracion);
        colDatos->Add(declaracion, kDeclaracion);
        // Exercise and period are the source's, but the sequence has to be read from the copied
        // record. Copying 2012, 1T, sequence 1 therefore reloads with 2012, 1T and the new number,
        // which selects the copy.
        const int32_t nueva = vb::CLng(
            Propiedad(kDeclaracion, QStringLiteral("SECUENCIA"), vb::ToCollection(declaracion), QVariant(qint32(0))));
        RecargarLista(ejercicio, periodo, nueva);
    });
}

// ---- Filters ----------------------------------------------------------------------------------------

void F_DECLARACION_LISTA::CargarCombo(int Index, const QString& p_strSQL)
{
    vb::Trap(Componente(), QStringLiteral("Cargar combo"), [&] {
        forms::ComboBox& caja = cbo(Index);
        // The entry for all values goes in before the query, so it has index 0 whatever the table
        // holds. cbo_Click takes index 0 as no filter, and PonerIdiomaFiltros starts its loops at
        // 1 for the same reason.
        caja.AddItem(strTodos());
        vb::Collection filas;
        VUV_BAS::booConsultaDAO(G().objBDLectura->Dtb, filas, p_strSQL);
        // The type descriptions are fetched only for box 2, the one that shows a text in place of
        // the stored code; for the others this stays null and is not used.
        const vb::CollectionPtr tipos =
            Index == 2 ? G().colListas->ItemCollection(QStringLiteral("TIPO_DEC")) : vb::CollectionPtr();
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            const QString valor = fila->ItemText(1);
            switch (Index) {
            case 1:
                caja.AddItem(valor);
                // The order number from the second column is attached to the entry just added.
                // cbo_Click derives the period code from it and PonerIdiomaFiltros finds the
                // translation by it, so neither depends on the text shown.
                caja.SetItemData(caja.NewIndex(), vb::CLng(fila->Item(2)));
                break;
            case 2:
                // The entries of the type list are keyed by "K_" plus the code: a code X is looked
                // up as "K_X". Language "C" takes DES_CAS, anything else DES_EUS.
                caja.AddItem(tipos->ItemCollection(QStringLiteral("K_") + valor)
                                 ->ItemText(strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                                            : QStringLiteral("DES_EUS")));
                break;
            default:
                caja.AddItem(valor);
                break;
            }
        }
    });
}

// The period's entries are the table's in the window's language, in the same order (each keeps its
// number); the type's, the descriptions of the same codes.
void F_DECLARACION_LISTA::PonerIdiomaFiltros(const QString& p_strAnterior)
{
    // Texts are rewritten in place instead of refilling the boxes, so entries keep their positions
    // and the conditions in force are not disturbed.
    ProgramListWindow::PonerIdiomaFiltros(p_strAnterior);
    vb::Trap(Componente(), QStringLiteral("Cargar valores combo"), [&] {
        forms::ComboBox& periodos = cbo(1);
        vb::Collection filas;
        VUV_BAS::booConsultaDAO(G().objBDLectura->Dtb, filas,
                                QStringLiteral("SELECT VALOR, ORDEN FROM DECLARACION_COMBOS WHERE TIPO = '") +
                                    (strIdioma == QLatin1String("E") ? QStringLiteral("PER_EUS") : QStringLiteral("PER_CAS")) +
                                    QStringLiteral("' ORDER BY ORDEN"));
        // Maps each order number to its text in the new language. An entry numbered 3 gets the
        // text of the row whose ORDEN is 3; an entry whose number is missing keeps its old text.
        QHash<int32_t, QString> periodo;
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            periodo.insert(vb::CLng(fila->Item(2)), fila->ItemText(1));
        }
        for (int i = 1; i < periodos.ListCount(); ++i)
            if (periodo.contains(periodos.ItemData(i)))
                periodos.SetList(i, periodo.value(periodos.ItemData(i)));
        forms::ComboBox& tipos = cbo(2);
        // The type entries carry no number, so each is recognised by its text in the previous
        // language, and the same record then supplies the new one. That is why the previous
        // language has to be passed in.
        const QString antes = p_strAnterior == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        const QString ahora = strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        for (int i = 1; i < tipos.ListCount(); ++i)
            for (const QVariant& v : *G().colListas->ItemCollection(QStringLiteral("TIPO_DEC"))) {
                const vb::CollectionPtr entrada = vb::ToCollection(v);
                if (entrada->ItemText(antes) == tipos.List(i)) {
                    // Stopping at the match keeps the text just written from being compared with
                    // the remaining records. An entry without a match is left unchanged.
                    tipos.SetList(i, entrada->ItemText(ahora));
                    break;
                }
            }
    });
}

void F_DECLARACION_LISTA::CargarValoresCombos()
{
    vb::Trap(Componente(), QStringLiteral("Cargar valores combo"), [&] {
        // CargarCombo only appends, so without this a second call would double every entry.
        for (int i = 0; i <= 2; ++i)
            cbo(i).Clear();
        CargarCombo(0, QStringLiteral("SELECT VALOR FROM DECLARACION_COMBOS WHERE TIPO = 'EJERCICIO' ORDER BY ORDEN"));
        CargarCombo(1, QStringLiteral("SELECT VALOR, ORDEN FROM DECLARACION_COMBOS WHERE TIPO = '") +
                           (strIdioma == QLatin1String("E") ? QStringLiteral("PER_EUS") : QStringLiteral("PER_CAS")) +
                           QStringLiteral("' ORDER BY ORDEN"));
        CargarCombo(2, QStringLiteral("SELECT VALOR FROM DECLARACION_COMBOS WHERE TIPO = 'TIPO_DEC' ORDER BY ORDEN"));
        // Done once all boxes are filled: the first entry means no filter, which agrees with the
        // three condition flags starting as false.
        for (int i = 0; i <= 2; ++i)
            cbo(i).SetListIndex(0);
    });
}

// Each box owns one condition, stored in colCondiciones under its field name, and a flag telling
// whether it is in force. The switch works out field, value and flag for the box; the common part
// then replaces or drops that condition and reloads.
void F_DECLARACION_LISTA::cbo_Click(int Index)
{
    vb::Trap(Componente(), QStringLiteral("Selección combo"), [&] {
        forms::ComboBox& caja = cbo(Index);
        // Emptying the box is no choice.
        if (caja.ListIndex() < 0)
            return;
        const bool todos = caja.ListIndex() == 0;
        QString campo, tipoValor = QStringLiteral("STR");
        QVariant valor;
        // Points to the flag of the box clicked, so the code after the switch can test and set it
        // without knowing which box it was.
        bool* condicion = nullptr;
        switch (Index) {
        case 0:
            campo = QStringLiteral("EJERCICIO");
            // Val reads the number at the start of the text, so "2012" gives 2012. For the first
            // entry the result does not matter, since no condition is added then.
            valor = vb::CLng(vb::Val(caja.Text()));
            tipoValor = QStringLiteral("LNG");
            condicion = &booCondicionEjercicio;
            break;
        case 1:
            campo = QStringLiteral("COD_PERIODO");
            valor = DEKOR_2012_Listas::PeriodCodeOfEntry(caja.ItemData(caja.ListIndex()));
            condicion = &booCondicionPeriodo;
            break;
        default: {
            campo = QStringLiteral("TIPO");
            const QString descripcion =
                strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
            QString codigo;
            // The type box holds only descriptions, so the code is found by comparing them with
            // the chosen text in the window's language.
            for (const QVariant& v : *G().colListas->ItemCollection(QStringLiteral("TIPO_DEC"))) {
                const vb::CollectionPtr entrada = vb::ToCollection(v);
                if (entrada->ItemText(descripcion) == caja.Text()) {
                    codigo = entrada->ItemText(QStringLiteral("CODIGO"));
                    break;
                }
            }
            valor = codigo;
            condicion = &booCondicionTipo;
            break;
        }
        }
        // Choosing all values while this box filters nothing changes no condition, so the reload
        // is spared.
        if (todos && !*condicion)
            return;
        // The box's previous condition goes before a new one is stored. Changing from 2011 to 2012
        // drops the old EJERCICIO entry and adds the new one; going back to all values only drops
        // it.
        if (*condicion && colCondiciones->Contains(campo))
            colCondiciones->Remove(campo);
        *condicion = !todos;
        if (!todos)
            AgregarCondicion(DEKOR_2012_Listas::FilterEntry(valor, campo, QStringLiteral("="), tipoValor), campo);
        // Composed from all conditions in force, so the filters narrow together: with an exercise
        // set, choosing a period keeps both.
        grdDeclaraciones().SetstrSQLWhere(strComponerSQLFiltro());
        forms::DoEvents();
        // The reload aims at the current declaration in colDatos, not at the row that happened to
        // be selected in the list.
        const vb::CollectionPtr declaracion = colDatos->ItemCollection(kDeclaracion);
        RecargarLista(VUV_FOR::lngBAS_VAL(declaracion->ItemText(QStringLiteral("EJERCICIO"))),
                      declaracion->ItemText(QStringLiteral("COD_PERIODO")),
                      VUV_FOR::lngBAS_VAL(declaracion->ItemText(QStringLiteral("SECUENCIA"))));
    });
}

void F_DECLARACION_LISTA::AgregarCondicion(const vb::CollectionPtr& p_colCondicion, const QString& p_strCampo)
{
    vb::IgnoreErrors([&] { DEKOR_2012_Listas::StoreFilterEntry(*colCondiciones, p_colCondicion, p_strCampo); });
}

QString F_DECLARACION_LISTA::strComponerSQLFiltro()
{
    // Uses the same function as Form_Load, so with no conditions left the result is again the
    // declarant alone.
    return vb::Trap(Componente(), QStringLiteral("Componer SQL filtro"), QString(),
                    [&] { return DEKOR_2012_Listas::DeclarationFilterCondition(strNif, *colCondiciones); });
}

} // namespace DEKOR_2012_Listas_Formularios
