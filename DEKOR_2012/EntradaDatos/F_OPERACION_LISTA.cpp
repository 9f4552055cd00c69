/*
 * Shows the operations of one declaration in a paged list and lets the user add, change or delete
 * them. Form_Load builds the query from the DECLARANTE and DECLARACION records in colDatos, which
 * the caller must have filled before the form loads. Button clicks and double clicks go through
 * cmd_Click, which hands the work to EditarOperacion or BorrarOperacion; both reload the list and
 * place the selection again when their work went through. strIdioma is shared by the query, the
 * heading, the row texts and the windows opened from here. Closing raises booFinPantalla, on which
 * the caller waits.
 */
#include "EntradaDatos/F_OPERACION_LISTA.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperacion.h"
#include "EntradaDatos/DataEntryForm.h"
#include "EntradaDatos/F_OPERACION.h"
#include "EntradaDatos/F_OPERADOR_LISTA.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/Mdi.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "ListaPaginada/clsControlLista.h"
#include "ListaPaginada/ctrlLista.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <algorithm>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;
using DEKOR_2012_ListaPaginada::kControlLista;

// The index of a cmd entry is the value cmd_Click switches on (0 new, 1 modify, 2 delete, 3
// rectifications, 4 exit), so renumbering a button changes what it does. The LblDat captions are
// placeholders that MostrarCabecera overwrites.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 7920, 375},
     {{"Caption", "Lista de operaciones"}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {}, {9000, 60, 480, 480}, {{"Stretch", true}}},
    {"Fra", 0, Frame, {}, {120, 600, 9360, 6480}, {{"Caption", ""}}},
    {"LblDat", 0, Label, {"Fra", 0}, {120, 240, 5400, 255}, {{"Caption", "NOMBRE DEL DECLARANTE"}}},
    {"LblDat", 1, Label, {"Fra", 0}, {5640, 240, 900, 255}, {{"Caption", "EJERCICIO"}}},
    // The exercise (four digits) leaves the period the room of its longest text ("HIRUGARREN HIRUHILEKOA").
    {"LblDat", 2, Label, {"Fra", 0}, {6600, 240, 2640, 255}, {{"Caption", "PERIODO"}}},
    {"grdOperaciones", -1, kControlLista, {"Fra", 0}, {120, 600, 9120, 5160}, {{"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {"Fra", 0}, {120, 5880, 1680, 405}, {{"Caption", "&Nueva"}, {"TabIndex", 1}}},
    {"cmd", 1, CommandButton, {"Fra", 0}, {1980, 5880, 1680, 405}, {{"Caption", "&Modificar"}, {"TabIndex", 2}}},
    {"cmd", 2, CommandButton, {"Fra", 0}, {3840, 5880, 1680, 405}, {{"Caption", "&Borrar"}, {"TabIndex", 3}}},
    {"cmd", 3, CommandButton, {"Fra", 0}, {5700, 5880, 1680, 405},
     {{"Caption", "&Rectificaciones"}, {"TabIndex", 4}}},
    {"cmd", 4, CommandButton, {"Fra", 0}, {7560, 5880, 1680, 405},
     {{"Caption", "&Salir"}, {"Cancel", true}, {"TabIndex", 5}}},
};

// Keys of the records in colDatos, in the working collection of EditarOperacion and in what the
// two windows it opens give back; both sides have to use the same text.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kOperacion = QStringLiteral("OPERACION");
const QString kOperador = QStringLiteral("OPERADOR");

const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

// Turns a missing record into a raised error, so callers can use the result without a null test.
// Call it where a trap is active, as in Form_Load, CambiarIdioma and the methods under cmd_Click.
vb::CollectionPtr RegistroExistente(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    vb::CollectionPtr registro = Registro(p_colDatos, p_strObjeto);
    if (!registro)
        vb::Raise(vb::errObjectRequired);
    return registro;
}

// The reference outlives the local pointer, so it relies on colListas keeping the collection. An
// unknown list raises an error instead of giving a null reference.
vb::Collection& Lista(const QString& p_strLista)
{
    vb::CollectionPtr lista = vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(p_strLista);
    if (!lista)
        vb::Raise(vb::errObjectRequired);
    return *lista;
}

// A text as an SQL literal: in single quotes, a quote inside doubled.
QString Literal(const QString& p_strTexto)
{
    // Works on a copy because replace changes the string in place. O'NEIL becomes 'O''NEIL', and
    // an empty text becomes '', still a valid literal.
    QString texto = p_strTexto;
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

const forms::ControlTable F_OPERACION_LISTA::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_OPERACION_LISTA);

F_OPERACION_LISTA::F_OPERACION_LISTA()
    : ListWindow(QStringLiteral("F_OPERACION_LISTA"), QStringLiteral("grdOperaciones"), -1)
{
    // The frame ends at 120 + 9360 = 9480 across and 600 + 6480 = 7080 down, which leaves a margin
    // of 120 inside the 9600 by 7200 window. Resize both together.
    ConstruirHijaMdi(QStringLiteral("Lista de operaciones"), 9600, 7200, Controles);
    On("cmd_Click", &F_OPERACION_LISTA::cmd_Click);
    ConectarLista(&F_OPERACION_LISTA::grdOperaciones_DblClick, &F_OPERACION_LISTA::grdOperaciones_BeforePrint,
                  &F_OPERACION_LISTA::grdOperaciones_BeforeShow);
}

F_OPERACION_LISTA::~F_OPERACION_LISTA()
{
    colDatos = nullptr;
}

DEKOR_2012_ListaPaginada::ctrlLista& F_OPERACION_LISTA::grdOperaciones() const
{
    return ListControl();
}

// Prepares the list in a fixed order: records, heading, list definition, columns, filter, sort,
// totals, and the data last. The pointer is set back outside the trap, so it also returns to
// normal after a trapped error.
void F_OPERACION_LISTA::Form_Load()
{
    SetMousePointer(11);
    vb::Trap(Componente(), QStringLiteral("Carga de la pantalla"), [&] {
        VarGlobal::Globals& g = VarGlobal::Instance();
        VarGlobal::InicializarPantalla(*this, QStringLiteral("F_OPERACION_LISTA"), strIdioma, false);

        // Fetched before the list is prepared, so that a missing record ends the load before a
        // query is built from it.
        vb::CollectionPtr declarante = RegistroExistente(*colDatos, kDeclarante);
        vb::CollectionPtr declaracion = RegistroExistente(*colDatos, kDeclaracion);
        MostrarCabecera();

        PrepararLista({VUV_FIC::strComponerRuta(g.strRutaAplicacion, DEKOR_2012_Inicio::Mdi::kFicheroINI),
                       vb::Establecido(g.objBDLectura).Dtb, vb::Establecido(g.objBDEscritura).Dtb, strIdioma,
                       QStringLiteral("LST02_ITEM"), 18, {1, 2, 3}});
        auto& lista = grdOperaciones();
        // Saved after PrepararLista has set the definition and before ElegirColumnas can replace
        // the select. ElegirColumnas puts this text back when the language returns to "C".
        m_strSelectDefinicion = lista.strSQLSelect();
        ElegirColumnas();
        // The exercise and the sequence go in as numbers, the identifier and the period code as literals.
        lista.SetstrSQLWhere(
            QStringLiteral("NIF_DECL = %1 AND EJER_DECL = %2 AND PERIODO_DECL = %3 AND SECUENCIA = %4")
                .arg(Literal(declarante->ItemText(QStringLiteral("NIF"))))
                .arg(vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))))
                .arg(Literal(declaracion->ItemText(QStringLiteral("COD_PERIODO"))))
                .arg(vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA")))));
        // The second and third calls pass in the order set so far, so the sequence of the calls
        // matters: COD_PAIS first, then NOMBRE, then CLAVE.
        lista.booEstablecerOrden(QStringLiteral("COD_PAIS"));
        lista.booEstablecerOrden(QStringLiteral("NOMBRE"), lista.Orden());
        lista.booEstablecerOrden(QStringLiteral("CLAVE"), lista.Orden());
        auto totales = vb::Collection::New();
        totales->Add(QStringLiteral("BASE_IMP"));
        lista.SetcolTotalesImpresion(totales);
        // Comes last because the select, the filter, the order and the totals have to be in place
        // for the query. The second argument is true here and after an edit; CambiarIdioma passes
        // false to stay on the page shown.
        lista.CargarDatos(true, true);
    });
    SetMousePointer(0);
}

// PERIODO is the readable text in the window's language, while the query uses COD_PERIODO, so
// CambiarIdioma has to renew PERIODO before calling this. The leading space of each caption also
// separates the parts of the print subtitle in grdOperaciones_BeforePrint.
void F_OPERACION_LISTA::MostrarCabecera()
{
    vb::CollectionPtr declarante = RegistroExistente(*colDatos, kDeclarante);
    vb::CollectionPtr declaracion = RegistroExistente(*colDatos, kDeclaracion);
    CtlAs<forms::Label>(QStringLiteral("LblDat"), 0)
        .SetCaption(QLatin1Char(' ') + declarante->ItemText(QStringLiteral("NOM")));
    CtlAs<forms::Label>(QStringLiteral("LblDat"), 1)
        .SetCaption(QLatin1Char(' ') + declaracion->ItemText(QStringLiteral("EJERCICIO")));
    CtlAs<forms::Label>(QStringLiteral("LblDat"), 2)
        .SetCaption(QLatin1Char(' ') + declaracion->ItemText(QStringLiteral("PERIODO")));
}

// Sets the select only; the caller has to load the data afterwards. For a table T with the columns
// CLAVE and PAIS_C, a language other than "C" gives "Select T.CLAVE,T.PAIS_E AS PAIS_C from T".
// The alias keeps the column name that the rest of the form and the list definition use.
void F_OPERACION_LISTA::ElegirColumnas()
{
    auto& lista = grdOperaciones();
    // The view gives the member state's name in both languages; the list reads the one of its own
    // under the column's name, so that search and sort work on what the user sees.
    if (strIdioma == QLatin1String("C") || !lista.Definicion()) {
        // Needs the text saved by Form_Load. It also serves when the list has no definition to
        // walk through.
        lista.SetstrSQLSelect(m_strSelectDefinicion);
        return;
    }
    QStringList campos;
    QString tabla;
    for (const QVariant& v : *lista.Definicion()) {
        const auto c = vb::ToObjectAs<DEKOR_2012_ListaPaginada::clsControlLista>(v);
        if (!c)
            continue;
        // Overwritten on each turn, and the last value becomes the single table after "from". The
        // columns of the definition therefore have to belong to one table or view.
        tabla = c->strTabla();
        campos << (c->strOrigenDato().compare(QLatin1String("PAIS_C"), Qt::CaseInsensitive) == 0
                       ? tabla + QStringLiteral(".PAIS_E AS PAIS_C")
                       : tabla + QLatin1Char('.') + c->strOrigenDato());
    }
    lista.SetstrSQLSelect(QStringLiteral("Select ") + campos.join(QLatin1Char(',')) + QStringLiteral(" from ") + tabla);
}

// Each block ignores its own errors, so a heading that cannot be renewed does not stop the column
// titles or the rows from changing. With the language already in use nothing is queried again.
void F_OPERACION_LISTA::CambiarIdioma(const QString& p_strIdioma)
{
    if (strIdioma == p_strIdioma)
        return;
    // Set before the steps below, since MostrarCabecera's period text, the column choice and the
    // row texts are all worked out from it.
    strIdioma = p_strIdioma;
    vb::IgnoreErrors([&] {
        vb::CollectionPtr declaracion = RegistroExistente(*colDatos, kDeclaracion);
        // The new text goes into the record and not just into the label: MostrarCabecera reads it
        // from there, and EditarOperacion passes the same record on to the windows it opens.
        declaracion->SetItem(QStringLiteral("PERIODO"), DEKOR_2012_Datos::clsDeclaracion::strTextoPeriodo(
                                                            declaracion->ItemText(QStringLiteral("COD_PERIODO")), strIdioma));
        MostrarCabecera();
    });
    auto& lista = grdOperaciones();
    vb::IgnoreErrors([&] { lista.CambiarIdioma(strIdioma); });
    // The query again with the member state's name of the language, on the page shown.
    vb::IgnoreErrors([&] {
        // Taken before the reload, then used to return to the same row. A null or empty selection
        // leaves the list where the load put it.
        const vb::CollectionPtr seleccion = lista.colElementoSeleccionado();
        ElegirColumnas();
        lista.CargarDatos(true, false);
        if (seleccion && !seleccion->IsEmpty())
            lista.Posicionar(seleccion);
    });
}

void F_OPERACION_LISTA::Form_Unload(int& Cancel)
{
    ListWindow::Form_Unload(Cancel);
    // Raised after the base class has done its part. The waiting caller reads booRectificaciones
    // once this is true, so that flag has to be settled before Unload is called.
    booFinPantalla = true;
}

// The database passed in is not used; the check goes by the declaration held in colDatos.
bool F_OPERACION_LISTA::booRegistroVigente(const dao::DatabasePtr& /*p_BD*/)
{
    return DEKOR_2012_Datos::clsDeclaracion().booGuardada(*colDatos);
}

// Replaces in steps because a key can't be held twice: the value goes in under a temporary key
// before the old item, the old item is removed, the value is added under the real key before the
// temporary one, and that one is removed. With keys A, MARCA, B the order runs A, BORRAR_MARCA,
// MARCA, B; then A, BORRAR_MARCA, B; then A, MARCA, BORRAR_MARCA, B; and ends as A, MARCA, B.
void F_OPERACION_LISTA::SustituirElemento(vb::Collection& p_colElemento, const QVariant& p_varValor,
                                          const QString& p_strClave)
{
    vb::Trap(Componente(), QStringLiteral("SustituirElemento"), [&] {
        const QString temporal = QStringLiteral("BORRAR_") + p_strClave;
        p_colElemento.Add(p_varValor, temporal, p_strClave);
        p_colElemento.Remove(p_strClave);
        p_colElemento.Add(p_varValor, p_strClave, temporal);
        p_colElemento.Remove(temporal);
    });
}

// Adapts a row for display without touching the stored data. MARCA has to be read before it is
// blanked: a text other than spaces becomes the "@" mark, and the column itself is shown empty.
void F_OPERACION_LISTA::grdOperaciones_BeforeShow(vb::Collection& p_colFila, QString& p_strMarca)
{
    vb::Trap(Componente(), QStringLiteral("grdOperaciones_BeforeShow"), [&] {
        p_strMarca.clear();
        if (!p_colFila.ItemText(QStringLiteral("MARCA")).trimmed().isEmpty())
            p_strMarca = QStringLiteral("@");
        SustituirElemento(p_colFila, QString(), QStringLiteral("MARCA"));
        // Starts empty, so a lookup that leaves it untouched shows a blank country. The name is
        // found from COD_PAIS in the window's language and takes the place of the value the query
        // brought.
        QString pais;
        vb::Establecido(VarGlobal::Instance().objGestorValidar)
            .booRecuperarDescPais(Lista(QStringLiteral("PAISES")), pais, p_colFila.ItemText(QStringLiteral("COD_PAIS")),
                                  strIdioma);
        SustituirElemento(p_colFila, pais, QStringLiteral("PAIS_C"));
    });
}

// Each print setting is tried by itself, so one that fails keeps its previous value and the others
// still apply.
void F_OPERACION_LISTA::grdOperaciones_BeforePrint()
{
    auto& lista = grdOperaciones();
    vb::IgnoreErrors([&] { lista.SetTipoImpresion(3); });
    vb::IgnoreErrors([&] { lista.SetstrTituloImpresion(strTitulo()); });
    vb::IgnoreErrors([&] {
        auto dato = [&](int i) { return CtlAs<forms::Label>(QStringLiteral("LblDat"), i).Caption(); };
        // The captions already begin with a space, so the name is followed by five spaces and the
        // exercise by one: four from here plus one from the caption, then just the caption's own.
        lista.SetstrSubTituloImpresion(dato(0) + QStringLiteral("    ") + dato(1) + dato(2));
    });
    vb::IgnoreErrors([&] { lista.SetstrTituloModelo(QStringLiteral("349")); });
    vb::IgnoreErrors([&] { lista.SetintTamañoFuenteImpresion(9); });
}

// Goes through the Modify button's path, and so gets the same checks for an open editor and for a
// selected row.
void F_OPERACION_LISTA::grdOperaciones_DblClick()
{
    vb::IgnoreErrors([&] { cmd_Click(1); });
}

// Guards the dereference of the selected element in EditarOperacion(false) and BorrarOperacion,
// which don't test it themselves. An empty list, a null selection and a selection without fields
// all count as none.
bool F_OPERACION_LISTA::booHaySeleccion() const
{
    const auto& lista = grdOperaciones();
    const vb::CollectionPtr& seleccion = lista.colElementoSeleccionado();
    return lista.lngNumRegistros() >= 1 && seleccion && seleccion->Count() > 0;
}

// Modify, delete and rectifications do nothing without a selected row; new and exit don't need
// one. Errors raised in the called methods end in the trap here.
void F_OPERACION_LISTA::cmd_Click(int Index)
{
    // A click that arrives while the operation form is open (a queued one) is not another edit.
    if (booEsperandoEditor())
        return;
    const vb::ErrorHandler error(QStringLiteral("Lista de operaciones"), vb::vbInformation, false,
                                 [this](const std::exception&) { SetMousePointer(0); });
    vb::Trap(Componente(), error, [&] {
        switch (Index) {
        case 4:
            Unload();
            break;
        case 0:
            EditarOperacion(true);
            break;
        case 1:
            if (booHaySeleccion())
                EditarOperacion(false);
            break;
        case 2:
            if (booHaySeleccion())
                BorrarOperacion();
            break;
        case 3:
            if (booHaySeleccion()) {
                // Has to be set before Unload, because unloading raises booFinPantalla and the
                // caller then reads this flag to choose its next step.
                booRectificaciones = true;
                Unload();
            }
            break;
        default:
            break;
        }
    });
    SetMousePointer(0);
}

// Collects the operation's key, loads the record into a working collection, offers the stored
// operators for a new one, runs the editor, and then reloads the list and selects the operation by
// its key. The key variables are filled at the start and replaced if the editor saved something,
// so the final positioning works for both cases.
void F_OPERACION_LISTA::EditarOperacion(bool p_booNueva)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    auto& lista = grdOperaciones();
    QString nifDecl, periodoDecl, codPais, nifCom, nifComExt, clave;
    int32_t ejercicio = 0, secuencia = 0;
    if (p_booNueva) {
        nifDecl = RegistroExistente(*colDatos, kDeclarante)->ItemText(QStringLiteral("NIF"));
        vb::CollectionPtr declaracion = RegistroExistente(*colDatos, kDeclaracion);
        ejercicio = vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO")));
        periodoDecl = declaracion->ItemText(QStringLiteral("COD_PERIODO"));
        secuencia = vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA")));
    } else {
        // This reference is used inside this block only: the values are copied into locals before
        // the editor runs and before the list is reloaded.
        const vb::Collection& fila = *lista.colElementoSeleccionado();
        nifDecl = fila.ItemText(QStringLiteral("NIF_DECL"));
        ejercicio = vb::CLng(fila.Item(QStringLiteral("EJER_DECL")));
        periodoDecl = fila.ItemText(QStringLiteral("PERIODO_DECL"));
        secuencia = vb::CLng(fila.Item(QStringLiteral("SECUENCIA")));
        nifCom = fila.ItemText(QStringLiteral("NIF_COM"));
        nifComExt = fila.ItemText(QStringLiteral("NIF_COMEXT"));
        clave = fila.ItemText(QStringLiteral("CLAVE"));
        codPais = fila.ItemText(QStringLiteral("COD_PAIS"));
    }

    bool error = false;
    // A collection of its own, so that the OPERACION record meant for the editor does not end up
    // in colDatos.
    auto trabajo = vb::Collection::New();
    trabajo->Add(colDatos->Item(kDeclarante), kDeclarante);
    trabajo->Add(colDatos->Item(kDeclaracion), kDeclaracion);
    DEKOR_2012_Datos::clsOperacion operacion;
    // For a new operation codPais, nifCom and clave are still empty here. The code below expects
    // an OPERACION record in trabajo after this call.
    if (!operacion.booObtenerOperacion(*trabajo, codPais, nifCom, clave, strIdioma))
        error = true;

    if (p_booNueva && !error) {
        bool hayOperadores = false;
        if (!vb::Establecido(g.objGestorValidar).booListaOperRect(nifDecl, strIdioma, hayOperadores))
            error = true;
        else if (hayOperadores) {
            F_OPERADOR_LISTA operadores;
            operadores.strIdioma = strIdioma;
            operadores.colDatos = trabajo;
            operadores.Show(forms::vbModal);
            // Null means the pick list was cancelled. That does not cancel the new operation: the
            // editor still opens, just without a counterparty filled in.
            if (operadores.colDatosGrabados) {
                vb::CollectionPtr operador = RegistroExistente(*operadores.colDatosGrabados, kOperador);
                QString codigo = operador->ItemText(QStringLiteral("COD_PAIS"));
                QString pais;
                bool encontrado = false;
                vb::Establecido(g.objGestorValidar)
                    .booRecuperarCodPais(Lista(QStringLiteral("PAISES")), pais, encontrado, strIdioma, codigo, true);
                vb::CollectionPtr nueva = RegistroExistente(*trabajo, kOperacion);
                // A country code that is not in the list leaves the name blank, while the code
                // itself is still passed on in the next line.
                nueva->SetItem(QStringLiteral("PAIS"), encontrado ? pais.toUpper() : QString());
                nueva->SetItem(QStringLiteral("COD_PAIS"), operador->ItemText(QStringLiteral("COD_PAIS")));
                nueva->SetItem(QStringLiteral("NIF_COM"), operador->ItemText(QStringLiteral("NIF")));
                nueva->SetItem(QStringLiteral("NOM"), operador->ItemText(QStringLiteral("NOMBRE")));
            }
        }
    }

    if (!error) {
        F_OPERACION editor;
        editor.strIdioma = strIdioma;
        editor.booAlta = p_booNueva;
        editor.colDatos = trabajo;
        // While the handler waits the list is neither usable nor closable: a second edit would nest
        // another wait, and closing would leave this handler running on a released form.
        {
            // The inner braces limit the wait to the time the editor is open; it is over before
            // the list is reloaded and positioned below.
            const Espera espera(*this);
            editor.Show();
            // Show returns at once for a window that is not modal, so this call is what holds the
            // method until the editor closes and its result can be read.
            editor.WaitUntilUnloaded();
        }
        // Null means nothing was saved. The key then stays that of the selected row, or blank for
        // a new operation. A saved record replaces it, since the user may have changed the
        // country, the number or CLAVE.
        if (editor.colDatosGrabados) {
            vb::CollectionPtr grabada = RegistroExistente(*editor.colDatosGrabados, kOperacion);
            codPais = grabada->ItemText(QStringLiteral("COD_PAIS"));
            nifCom = grabada->ItemText(QStringLiteral("NIF_COM"));
            clave = grabada->ItemText(QStringLiteral("CLAVE"));
            // Puts together the form in which the list holds the number: "FR" and "123" give "FR
            // 123". Trimming drops the lone space when a part is empty.
            nifComExt = (codPais + QLatin1Char(' ') + nifCom).trimmed();
        }
    }
    trabajo.reset();
    QApplication::processEvents();

    // Runs after a cancelled edit too, as only a failure in the preparation sets error.
    if (!error) {
        lista.CargarDatos(true, true);
        // The list finds the row by these six fields, so the exercise and the sequence are turned
        // into text like the others.
        auto seleccion = vb::Collection::New();
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF_COMEXT"), nifComExt);
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("CLAVE"), clave);
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF_DECL"), nifDecl);
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("PERIODO_DECL"), periodoDecl);
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("EJER_DECL"), QString::number(ejercicio));
        lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("SECUENCIA"), QString::number(secuencia));
        lista.Posicionar(seleccion);
    }
}

// Call it with a selected row only; cmd_Click checks that. An answer other than Yes leaves
// everything as it was, and the list is reloaded only if the deletion reports success.
void F_OPERACION_LISTA::BorrarOperacion()
{
    auto& lista = grdOperaciones();
    const vb::Collection& fila = *lista.colElementoSeleccionado();
    const int respuesta = vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 7, strIdioma),
                                     vb::vbYesNo | vb::vbQuestion,
                                     DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 32, strIdioma));
    if (respuesta != vb::vbYes)
        return;
    DEKOR_2012_Datos::clsOperacion operacion;
    const bool borrada = operacion.booEliminarOperacion(
        fila.ItemText(QStringLiteral("NIF_DECL")), vb::CLng(fila.Item(QStringLiteral("EJER_DECL"))),
        fila.ItemText(QStringLiteral("PERIODO_DECL")), vb::CLng(fila.Item(QStringLiteral("SECUENCIA"))),
        fila.ItemText(QStringLiteral("COD_PAIS")), fila.ItemText(QStringLiteral("NIF_COM")),
        fila.ItemText(QStringLiteral("CLAVE")), strIdioma);
    QApplication::processEvents();
    if (borrada) {
        lista.CargarDatos(true, true);
        // The selection is asked for again after the reload; fila belongs to the time before it
        // and is not used from there on.
        lista.Posicionar(lista.colElementoSeleccionado());
    }
}

} // namespace DEKOR_2012_EntradaDatos
