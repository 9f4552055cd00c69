/*
 * Shows the rectifications of one declaration and lets the user add, change or delete them, or
 * leave for the operations. Form_Load filters the list by the declaration's key, sorts it and
 * loads it. A button then collects a Clave from the declaration or the selected row and gives it
 * to Editar or Borrar, which reload the list when they have done their work. The declarant and
 * declaration come from colDatos, which must be set before the window loads, while the list's own
 * events prepare rows for display and headings for printing.
 */
#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"

#include "Comun/VUV_FIC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsRectificacion349.h"
#include "EntradaDatos/F_OPERADOR_LISTA.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/Mdi.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_RECTIFICACION.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/System.h"

#include <algorithm>
#include <memory>

namespace DEKOR_2012_Listas_Formularios {

namespace {

using DEKOR_2012_ListaPaginada::ctrlLista;
using namespace forms::kind;

// The cmd indexes are the numbers that cmd_Click tests, from 0 for New to 4 for Exit, so a button
// can be moved but not renumbered on its own. The grid is found by the name grdRectificaciones,
// which the constructor also gives to the base class.
constexpr forms::ControlDef kControles[] = {
    DEKOR_LISTA_MARCO(10560, 6720, 9600, "Lista de rectificaciones_"),
    {"imgEscudo", -1, Image, {"Fra", 0}, {9960, 60, 480, 480}, {{"Stretch", true}}},
    {"lblDat", 0, Label, {"Fra", 0}, {120, 600, 6000, 255}, {{"Caption", "NOMBRE DEL DECLARANTE"}, {"FontBold", true}}},
    {"lblDat", 1, Label, {"Fra", 0}, {6240, 600, 1200, 255}, {{"Caption", "EJERCICIO"}, {"FontBold", true}}},
    {"lblDat", 2, Label, {"Fra", 0}, {7560, 600, 2880, 255}, {{"Caption", "PERIODO"}, {"FontBold", true}}},
    {"grdRectificaciones", -1, DEKOR_2012_ListaPaginada::kControlLista, {"Fra", 0}, {120, 960, 10320, 5040},
     {{"FilasPagina", 18}, {"BackColor", 0xE0E0E0}, {"TabIndex", 0}}},
    DEKOR_LISTA_BOTON(0, "&Nueva_", 120, 6180, 1500, 1),
    DEKOR_LISTA_BOTON(1, "&Modificar_", 1740, 6180, 1500, 2),
    DEKOR_LISTA_BOTON(2, "&Borrar_", 3360, 6180, 1500, 3),
    DEKOR_LISTA_BOTON(3, "&Operaciones_", 4980, 6180, 1500, 4),
    // Exit is the cancel button: Escape leaves the list as it does.
    {"cmd", 4, CommandButton, {"Fra", 0}, {8940, 6180, 1500, 375}, {{"Caption", "&Salir_"}, {"Cancel", true}, {"TabIndex", 5}}},
};

const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kRectificacion = QStringLiteral("RECTIFICACION");

vb::Collection& Instancia(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    // A missing record becomes an error that names it, which the traps around most callers turn
    // into a failed step instead of a use of an empty pointer.
    vb::CollectionPtr instancia = p_colDatos.ItemCollection(p_strObjeto);
    if (!instancia)
        vb::Raise(vb::errInvalidCall, p_strObjeto);
    return *instancia;
}

QString Texto(const vb::Collection& p_Instancia, const QString& p_strPropiedad)
{
    return p_Instancia.ItemText(p_strPropiedad);
}

int32_t Numero(const vb::Collection& p_Instancia, const QString& p_strPropiedad)
{
    return vb::CLng(p_Instancia.Item(p_strPropiedad));
}

// Makes an SQL text literal. Quotes inside the text are doubled, so O'Neil becomes 'O''Neil' and
// cannot end the literal early. The parameter is copied first because replace changes the string
// it works on.
QString Literal(const QString& p_strTexto)
{
    QString texto = p_strTexto;
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

const forms::ControlTable F_RECTIFICACION_LISTA::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_RECTIFICACION_LISTA);

F_RECTIFICACION_LISTA::F_RECTIFICACION_LISTA()
    : ProgramListWindow(QStringLiteral("F_RECTIFICACION_LISTA"), QStringLiteral("grdRectificaciones"), 0)
{
    ConstruirHijaMdi(QStringLiteral("Lista de rectificaciones_"), 10800, 6900, Controles);
    On("cmd_Click", &F_RECTIFICACION_LISTA::cmd_Click);
    ConectarLista(&F_RECTIFICACION_LISTA::grdRectificaciones_DblClick, &F_RECTIFICACION_LISTA::grdRectificaciones_BeforePrint,
                  &F_RECTIFICACION_LISTA::grdRectificaciones_BeforeShow);
}

QString F_RECTIFICACION_LISTA::strEtiqueta(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblDat"), Index).Caption();
}

// Identifies a declaration by four values, with texts quoted and numbers bare. For "A1", 2011,
// "05" and 1 it gives NIF_DECL = 'A1' AND EJER_DECL = 2011 AND PERIODO_DECL = '05' AND SECUENCIA =
// 1. The period must be the code and not its text, since the text changes with the language.
QString F_RECTIFICACION_LISTA::strCondicion(const QString& p_strNif, int32_t p_lngEjercicio,
                                            const QString& p_strPeriodo, int32_t p_lngSecuencia)
{
    return QStringLiteral("NIF_DECL = ") + Literal(p_strNif) + QStringLiteral(" AND") + QStringLiteral(" EJER_DECL = ") +
           QString::number(p_lngEjercicio) + QStringLiteral(" AND") + QStringLiteral(" PERIODO_DECL = ") +
           Literal(p_strPeriodo) + QStringLiteral(" AND SECUENCIA = ") + QString::number(p_lngSecuencia);
}

// ---- Life -------------------------------------------------------------------------------------------

void F_RECTIFICACION_LISTA::MostrarCabecera()
{
    const vb::Collection& declarante = Instancia(*colDatos, kDeclarante);
    const vb::Collection& declaracion = Instancia(*colDatos, kDeclaracion);
    // The captions start with a space. grdRectificaciones_BeforePrint relies on it as the gap
    // between exercise and period.
    CtlAs<forms::Label>(QStringLiteral("lblDat"), 0).SetCaption(QLatin1Char(' ') + Texto(declarante, QStringLiteral("NOM")));
    CtlAs<forms::Label>(QStringLiteral("lblDat"), 1)
        .SetCaption(QLatin1Char(' ') + Texto(declaracion, QStringLiteral("EJERCICIO")));
    CtlAs<forms::Label>(QStringLiteral("lblDat"), 2)
        .SetCaption(QLatin1Char(' ') + Texto(declaracion, QStringLiteral("PERIODO")));
}

// The period text is made again from its code, which does not depend on the language, and stored
// in the declaration before the heading is drawn, because MostrarCabecera reads it from there. The
// editor also reads this text to find the period code, so it must match strIdioma.
void F_RECTIFICACION_LISTA::MostrarTextosIdioma()
{
    vb::Collection& declaracion = Instancia(*colDatos, kDeclaracion);
    declaracion.SetItem(QStringLiteral("PERIODO"), DEKOR_2012_Datos::clsDeclaracion::strTextoPeriodo(
                                                       Texto(declaracion, QStringLiteral("COD_PERIODO")), strIdioma));
    MostrarCabecera();
}

// Each step has its own trap, so a failure in one does not keep the rest from running. Their order
// matters: the list gets its databases and language first, then its filter, sort order and print
// settings, and is loaded last so that the rows already obey them. Marks are emptied before
// loading because they belong to the rows of an earlier load.
void F_RECTIFICACION_LISTA::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga de la pantalla"));
    AplicarPantalla(error);
    vb::Trap(Componente(), error, [&] { MostrarCabecera(); });
    vb::Trap(Componente(), error, [&] {
        const auto& g = VarGlobal::Instance();
        // The program's settings file, as in the other lists (not one named after the running program).
        PrepararLista({VUV_FIC::strComponerRuta(g.strRutaAplicacion, DEKOR_2012_Inicio::Mdi::kFicheroINI),
                       vb::Establecido(g.objBDLectura).Dtb, vb::Establecido(g.objBDEscritura).Dtb, strIdioma,
                       QStringLiteral("LST05_ITEM"), 0, {1, 2, 3}});
    });
    vb::Trap(Componente(), error, [&] {
        const vb::Collection& declarante = Instancia(*colDatos, kDeclarante);
        const vb::Collection& declaracion = Instancia(*colDatos, kDeclaracion);
        grdRectificaciones().SetstrSQLWhere(strCondicion(
            Texto(declarante, QStringLiteral("NIF")), Numero(declaracion, QStringLiteral("EJERCICIO")),
            Texto(declaracion, QStringLiteral("COD_PERIODO")), Numero(declaracion, QStringLiteral("SECUENCIA"))));
    });
    vb::Trap(Componente(), error, [&] {
        ctrlLista& lista = grdRectificaciones();
        // The second and third calls pass on the order built so far, so that the rows are sorted
        // by country, then name, then key; without that argument a call would not know the earlier
        // columns.
        lista.booEstablecerOrden(QStringLiteral("COD_PAIS_D"));
        lista.booEstablecerOrden(QStringLiteral("NOMBRE_D"), lista.Orden());
        lista.booEstablecerOrden(QStringLiteral("CLAVE_D"), lista.Orden());
    });
    vb::Trap(Componente(), error, [&] {
        ctrlLista& lista = grdRectificaciones();
        lista.SetintTamañoFuenteImpresion(6);
        // The printed list totals these two columns, the declared and the rectified base, so the
        // names must match columns of the list.
        auto totales = vb::Collection::New();
        totales->Add(QStringLiteral("BASE_DECL"));
        totales->Add(QStringLiteral("BASE_RECT"));
        lista.SetcolTotalesImpresion(totales);
    });
    vb::Trap(Componente(), error, [&] { m_Marcas.Vaciar(); });
    vb::Trap(Componente(), error, [&] { grdRectificaciones().CargarDatos(true, true); });
    forms::Screen::SetMousePointer(0);
}

// The base class finishes its own unloading first, and booFinPantalla is raised after it to tell
// that the window has ended.
void F_RECTIFICACION_LISTA::Form_Unload(int& Cancel)
{
    ListWindow::Form_Unload(Cancel);
    booFinPantalla = true;
}

bool F_RECTIFICACION_LISTA::booRegistroVigente(const dao::DatabasePtr& /*p_BD*/)
{
    // The list stands or falls with its declaration: what counts is whether that is stored, even
    // if it has no rectifications. The check goes through clsDeclaracion and does not use the
    // database passed in.
    return DEKOR_2012_Datos::clsDeclaracion().booGuardada(*colDatos);
}

// ---- Buttons ----------------------------------------------------------------------------------------

void F_RECTIFICACION_LISTA::cmd_Click(int Index)
{
    // The editor is not modal, so clicks can still reach this window while it is open. Turning
    // them away here, Exit included, prevents a second editor and keeps the list alive for the
    // Editar call that is waiting.
    if (booEsperandoEditor())
        return;
    const vb::ErrorHandler error(QStringLiteral("Lista de Rectificaciones"));
    if (Index == 4) {
        forms::Screen::SetMousePointer(0);
        Unload();
        return;
    }
    Clave clave;
    bool seguir = true;
    vb::Trap(Componente(), error, [&] {
        ctrlLista& lista = grdRectificaciones();
        if (Index == 0) {
            // For New only the declaration's part of the key is known, so it comes from colDatos
            // and works with an empty list. The operation's part is left as Clave starts it, and
            // Editar fills it after a save.
            const vb::Collection& declarante = Instancia(*colDatos, kDeclarante);
            const vb::Collection& declaracion = Instancia(*colDatos, kDeclaracion);
            clave.strNifDecl = Texto(declarante, QStringLiteral("NIF"));
            clave.lngEjercicioDecl = Numero(declaracion, QStringLiteral("EJERCICIO"));
            clave.strPeriodoDecl = Texto(declaracion, QStringLiteral("COD_PERIODO"));
            clave.lngSecuencia = Numero(declaracion, QStringLiteral("SECUENCIA"));
            return;
        }
        // Modify, Delete and Operations act on the selected row only.
        const vb::CollectionPtr& fila = lista.colElementoSeleccionado();
        // Tests for no rows, no selection and an empty selection alike. The return leaves only the
        // lambda, so seguir carries the decision out to the method.
        if (lista.lngNumRegistros() < 1 || !fila || fila->IsEmpty()) {
            seguir = false;
            return;
        }
        // The values are copied out of the row before anything else happens, because editing and
        // deleting reload the list and the selected element may then be another.
        clave.strNifDecl = fila->ItemText(QStringLiteral("NIF_DECL"));
        clave.lngEjercicioDecl = vb::CLng(fila->Item(QStringLiteral("EJER_DECL")));
        clave.strPeriodoDecl = fila->ItemText(QStringLiteral("PERIODO_DECL"));
        clave.lngSecuencia = vb::CLng(fila->Item(QStringLiteral("SECUENCIA")));
        clave.strCodPais = fila->ItemText(QStringLiteral("COD_PAIS_D"));
        clave.strNifCom = fila->ItemText(QStringLiteral("NIF_COM_D"));
        clave.strClave = fila->ItemText(QStringLiteral("CLAVE_D"));
        clave.lngEjercicio = vb::CLng(fila->Item(QStringLiteral("EJERCICIO")));
        clave.strPeriodo = fila->ItemText(QStringLiteral("COD_PERIODO"));
        clave.strNifComExt = fila->ItemText(QStringLiteral("NIF_COM_D_EXT"));
    });
    if (!seguir)
        return;
    switch (Index) {
    case 0:
    case 1:
        Editar(Index == 0, clave);
        break;
    case 2:
        Borrar(clave);
        break;
    case 3:
        // The flag is set before unloading, so it is already there for whoever acts on the
        // window's end; it tells this exit apart from a plain Exit.
        booOperaciones = true;
        Unload();
        break;
    default:
        break;
    }
    forms::Screen::SetMousePointer(0);
}

// A double click is the same as Modify, including its checks for a selected row and an open
// editor.
void F_RECTIFICACION_LISTA::grdRectificaciones_DblClick()
{
    vb::IgnoreErrors([&] { cmd_Click(1); });
}

// Prepares the record, runs the editor and brings the list back to the right row. Failure to read
// the rectification or the operators ends it before any window opens. p_Clave is changed when the
// user saves, because the saved key may differ from the one selected: if the country was changed
// from FR to DE, looking for the old key would find nothing.
void F_RECTIFICACION_LISTA::Editar(bool p_booAlta, Clave& p_Clave)
{
    const vb::ErrorHandler error(QStringLiteral("Lista de Rectificaciones"));
    bool fallo = false;
    vb::CollectionPtr edicion = vb::Collection::New();
    vb::Trap(Componente(), error, [&] {
        edicion->Add(colDatos->Item(kDeclarante), kDeclarante);
        edicion->Add(colDatos->Item(kDeclaracion), kDeclaracion);
        DEKOR_2012_Datos::clsRectificacion349 rectificacion;
        // Adds the rectification to the collection that already holds declarant and declaration.
        // For a new one the operation's key is blank, and the result is an empty record for
        // ElegirOperador and the editor to fill.
        if (!rectificacion.booObtenerRectificacion(*edicion, p_Clave.strCodPais, p_Clave.strNifCom, p_Clave.strClave,
                                                   p_Clave.lngEjercicio, p_Clave.strPeriodo, strIdioma))
            fallo = true;
    });
    if (!fallo && p_booAlta)
        vb::Trap(Componente(), error, [&] {
            const auto& g = VarGlobal::Instance();
            bool hayOperadores = false;
            // hayOperadores tells whether there is anything to choose from. With no operators the
            // choice is skipped and the editor opens empty, which is not a failure.
            if (!vb::Establecido(g.objGestorValidar).booListaOperRect(p_Clave.strNifDecl, strIdioma, hayOperadores)) {
                fallo = true;
                return;
            }
            if (hayOperadores)
                ElegirOperador(edicion);
        });
    if (fallo)
        return;
    vb::Trap(Componente(), error, [&] {
        // Pending events are handled before and after a pause of 100 milliseconds, so that the
        // windows just closed can disappear from the screen before the editor is built.
        forms::DoEvents();
        win::Sleep(100);
        forms::DoEvents();
        auto editor = std::make_unique<F_RECTIFICACION>();
        editor->strIdioma = strIdioma;
        editor->booAlta = p_booAlta;
        editor->colDatos = edicion;
        // The inner trap keeps an error in the editor from skipping the release of the list just
        // after it. The later Esperar(false), outside the outer trap, covers errors raised
        // elsewhere in this block, since a list left waiting would ignore its buttons.
        Esperar(true);
        vb::Trap(Componente(), error, [&] {
            editor->Show();
            editor->WaitUntilUnloaded();
        });
        Esperar(false);
        // The editor object outlives its window, so its result can be read after unloading. An
        // empty pointer means the user cancelled, and the key of the original row is kept for the
        // reselection.
        if (editor->colDatosGrabados) {
            const vb::Collection& grabada = Instancia(*editor->colDatosGrabados, kRectificacion);
            p_Clave.strCodPais = Texto(grabada, QStringLiteral("COD_PAIS_D"));
            p_Clave.strNifCom = Texto(grabada, QStringLiteral("NIF_COM_D"));
            p_Clave.strClave = Texto(grabada, QStringLiteral("CLAVE_D"));
            p_Clave.lngEjercicio = Numero(grabada, QStringLiteral("EJERCICIO_D"));
            p_Clave.strPeriodo = Texto(grabada, QStringLiteral("COD_PERIODO_D"));
            // Built again in the form of the list's NIF_COM_D_EXT column, as "FR 123", because
            // Reseleccionar searches by that column. Trimming removes the leading space when there
            // is no country.
            p_Clave.strNifComExt = (p_Clave.strCodPais + QLatin1Char(' ') + p_Clave.strNifCom).trimmed();
        }
    });
    Esperar(false);
    edicion.reset();
    forms::DoEvents();
    // Saved or not, the list is read again and the rectification selected.
    vb::Trap(Componente(), error, [&] {
        m_Marcas.Vaciar();
        grdRectificaciones().CargarDatos(true, true);
        Reseleccionar(p_Clave);
    });
}

// Offers the known operators and copies the chosen one into the declared side of the new
// rectification. The rectified side is not touched here; the editor fills it from the declared
// values. The modal Show returns when the operator window closes, and its result is read while the
// object still exists.
void F_RECTIFICACION_LISTA::ElegirOperador(const vb::CollectionPtr& p_colEdicion)
{
    const auto& g = VarGlobal::Instance();
    DEKOR_2012_EntradaDatos::F_OPERADOR_LISTA operadores;
    operadores.strIdioma = strIdioma;
    operadores.colDatos = p_colEdicion;
    operadores.Show(forms::vbModal);
    // Closed without a choice: the rectification stays empty.
    if (!operadores.colDatosGrabados)
        return;
    const vb::Collection& operador = Instancia(*operadores.colDatosGrabados, QStringLiteral("OPERADOR"));
    QString codigo = Texto(operador, QStringLiteral("COD_PAIS"));
    QString pais;
    bool encontrado = false;
    vb::Establecido(g.objGestorValidar)
        .booRecuperarCodPais(*vb::Establecido(g.colListas).ItemCollection(QStringLiteral("PAISES")), pais, encontrado,
                             strIdioma, codigo, true);
    vb::Collection& rectificacion = Instancia(vb::Establecido(p_colEdicion), kRectificacion);
    auto& objetos = vb::Establecido(g.objGestorObjetos);
    objetos.AsignarValor(kRectificacion, QStringLiteral("PAIS_D"), vb::UCase(pais), rectificacion);
    // The country code is taken from the operator again, not from codigo, which was handed to the
    // look-up as an argument it can change.
    objetos.AsignarValor(kRectificacion, QStringLiteral("COD_PAIS_D"), Texto(operador, QStringLiteral("COD_PAIS")),
                         rectificacion);
    objetos.AsignarValor(kRectificacion, QStringLiteral("NIF_COM_D"), Texto(operador, QStringLiteral("NIF")),
                         rectificacion);
    objetos.AsignarValor(kRectificacion, QStringLiteral("NOM_D"), Texto(operador, QStringLiteral("NOMBRE")),
                         rectificacion);
}

// Describes a row by eight columns and asks the list to go to it. Declaration and operation keys
// are both needed to point to one rectification, and country and VAT number are searched together
// as one joined column. Numbers are passed as text. It must follow CargarDatos, because it looks
// among the rows just loaded.
void F_RECTIFICACION_LISTA::Reseleccionar(const Clave& p_Clave)
{
    ctrlLista& lista = grdRectificaciones();
    vb::CollectionPtr seleccion = vb::Collection::New();
    lista.InicializarColeccionSeleccion(*seleccion);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF_COM_D_EXT"), p_Clave.strNifComExt);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("CLAVE_D"), p_Clave.strClave);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("EJERCICIO"), QString::number(p_Clave.lngEjercicio));
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("COD_PERIODO"), p_Clave.strPeriodo);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("PERIODO_DECL"), p_Clave.strPeriodoDecl);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("EJER_DECL"), QString::number(p_Clave.lngEjercicioDecl));
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("NIF_DECL"), p_Clave.strNifDecl);
    lista.ModificarCampoElementoSel(*seleccion, QStringLiteral("SECUENCIA"), QString::number(p_Clave.lngSecuencia));
    lista.Posicionar(seleccion);
}

// Asks first, and any answer but Yes counts as a refusal. Refusal and a failed deletion both set
// fallo, so the list is not reloaded and keeps its position. The whole key is passed, declaration
// and operation, so that only the selected rectification is removed.
void F_RECTIFICACION_LISTA::Borrar(const Clave& p_Clave)
{
    const vb::ErrorHandler error(QStringLiteral("Lista de Rectificaciones"));
    bool fallo = false;
    vb::Trap(Componente(), error, [&] {
        if (vb::MsgBox(strMensaje(QStringLiteral("PAN"), 8), vb::vbYesNo | vb::vbQuestion,
                       strMensaje(QStringLiteral("PAN"), 33)) != vb::vbYes) {
            fallo = true;
            return;
        }
        DEKOR_2012_Datos::clsRectificacion349 rectificacion;
        if (!rectificacion.booEliminarRectificacion(p_Clave.strNifDecl, p_Clave.lngEjercicioDecl, p_Clave.strPeriodoDecl,
                                                    p_Clave.lngSecuencia, p_Clave.strCodPais, p_Clave.strNifCom,
                                                    p_Clave.strClave, p_Clave.lngEjercicio, p_Clave.strPeriodo,
                                                    strIdioma))
            fallo = true;
        forms::DoEvents();
    });
    if (fallo)
        return;
    vb::Trap(Componente(), error, [&] {
        m_Marcas.Vaciar();
        ctrlLista& lista = grdRectificaciones();
        lista.CargarDatos(true, true);
        // The old row no longer exists, so the list is positioned on the element it reports as
        // selected after the reload, not on p_Clave.
        lista.Posicionar(lista.colElementoSeleccionado());
    });
}

// ---- The list's events ------------------------------------------------------------------------------

void F_RECTIFICACION_LISTA::grdRectificaciones_BeforeShow(vb::Collection& p_colElemento, QString& p_strMarca)
{
    const vb::ErrorHandler error(QStringLiteral("grdRectificaciones_BeforeShow"));
    p_strMarca.clear();
    vb::Trap(Componente(), error, [&] {
        // Any stored mark shows as the row mark "@"; the mark column itself stays empty.
        if (!p_colElemento.ItemText(QStringLiteral("MARCA")).trimmed().isEmpty())
            p_strMarca = QStringLiteral("@");
    });
    SustituirElemento(p_colElemento, QString(), QStringLiteral("MARCA"));
    for (const QString& columna : {QStringLiteral("COD_PAIS_D"), QStringLiteral("COD_PAIS_R")}) {
        // Declared inside the loop so that a failed look-up shows an empty country and not the
        // name found for the previous column.
        QString pais;
        vb::Trap(Componente(), error, [&] {
            vb::Establecido(VarGlobal::Instance().objGestorValidar)
                .booRecuperarDescPais(*vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(QStringLiteral("PAISES")),
                                      pais, p_colElemento.ItemText(columna), strIdioma);
        });
        SustituirElemento(p_colElemento, pais, columna);
    }
}

// Replaces a value without moving its column. A key cannot occur twice in a collection, so a
// temporary one holds the place: A, MARCA, B becomes A, BORRAR_MARCA, MARCA, B, then A,
// BORRAR_MARCA, B, then A, MARCA, BORRAR_MARCA, B, and finally A, MARCA, B. Removing first would
// lose the position. Returns False if a step fails.
bool F_RECTIFICACION_LISTA::SustituirElemento(vb::Collection& p_colElemento, const QVariant& p_Valor,
                                              const QString& p_strClave)
{
    return vb::Trap(Componente(), QStringLiteral("SustituirElemento"), [&] {
        const QString temporal = QStringLiteral("BORRAR_") + p_strClave;
        p_colElemento.Add(p_Valor, temporal, p_strClave);
        p_colElemento.Remove(p_strClave);
        p_colElemento.Add(p_Valor, p_strClave, temporal);
        p_colElemento.Remove(temporal);
    });
}

// The print heading is put together from the labels on screen, so it has the same language as they
// do. Captions " X", " 2011" and " MAYO" give the name, a wide gap and then "2011 MAYO".
void F_RECTIFICACION_LISTA::grdRectificaciones_BeforePrint()
{
    vb::IgnoreErrors(
        [&] { PrepararImpresion(0, 6, strEtiqueta(0) + QStringLiteral("    ") + strEtiqueta(1) + strEtiqueta(2)); });
}

} // namespace DEKOR_2012_Listas_Formularios
