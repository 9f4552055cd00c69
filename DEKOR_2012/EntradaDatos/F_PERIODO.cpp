/*
 * Asks for the exercise, period and type of a declaration, either for a new one or to change the
 * key of a stored one. The caller's key arrives in lngEjercicio, strPeriodo and lngSecuencia;
 * Form_Load moves it to the fields ending in Ant and fills the controls from it. Aceptar validates
 * the choice, works out the sequence, passes new and old key to m_Declaracion and then publishes
 * the new key in the same fields with booAceptar set. The order of colPeriodos ties the period box
 * to the period records, so both have to stay in step.
 */
#include "EntradaDatos/F_PERIODO.h"

#include "Comun/VUV_FOR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <algorithm>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;

// Opt has the indexes 0 and 2 only. intIndiceTipoDeclaracion returns one of these two and Aceptar
// reads both, so renumbering a button means changing them as well.
constexpr forms::ControlDef kControles[] = {
    {"Frame1", -1, Frame, {}, {120, 60, 6360, 3060}, {{"Caption", ""}}},
    {"Lbl", 0, Label, {"Frame1"}, {240, 300, 1200, 255}, {{"Caption", "Ejercicio"}}},
    {"CboEjercicio", -1, ComboBox, {"Frame1"}, {240, 555, 1200, 315}, {{"Style", 2}, {"TabIndex", 0}}},
    {"Lbl", 1, Label, {"Frame1"}, {1680, 300, 3000, 255}, {{"Caption", "Periodo"}}},
    {"CboPeriodo", -1, ComboBox, {"Frame1"}, {1680, 555, 3000, 315}, {{"Style", 2}, {"TabIndex", 1}}},
    {"Lbl", 2, Label, {"Frame1"}, {240, 1080, 3000, 255}, {{"Caption", "Tipo de declaración"}}},
    {"Opt", 0, OptionButton, {"Frame1"}, {240, 1335, 1500, 255}, {{"Caption", "Normal"}, {"Value", true}, {"TabIndex", 2}}},
    {"Opt", 2, OptionButton, {"Frame1"}, {1920, 1335, 1800, 255}, {{"Caption", "Sustitutiva"}, {"TabIndex", 3}}},
    {"chk",
     0,
     CheckBox,
     {"Frame1"},
     {240, 1800, 5880, 900},
     {{"Caption", "Marque esta casilla si se trata de una declaración mensual con operaciones correspondientes a los "
                  "dos primeros meses del trimestre"},
      {"TabIndex", 4}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 3240}, {"X2", 6480}, {"Y2", 3240}}},
    {"cmd", 0, CommandButton, {}, {3360, 3360, 1500, 405}, {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 5}}},
    {"cmd", 1, CommandButton, {}, {4980, 3360, 1500, 405}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 6}}},
};

// The exercises the box offers.
constexpr int32_t kPrimerEjercicio = 2011, kUltimoEjercicio = 2013;

const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

const vb::Collection& Lista(const QString& p_strLista)
{
    const vb::CollectionPtr lista = vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(p_strLista);
    return vb::Establecido(lista);
}

DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    return vb::Establecido(VarGlobal::Instance().objGestorValidar);
}

// The first column of the rows of a query on the user database, its values bound.
QVariantList Columna(const QString& p_strSQL, const QVariantList& p_Valores)
{
    const dao::DatabasePtr& db = vb::Establecido(VarGlobal::Instance().objBDEscritura).Dtb;
    if (!db)
        vb::Raise(vb::errObjectNotSet);
    dao::RecordsetPtr rs = db->OpenRecordset(p_strSQL, p_Valores, dao::dbOpenForwardOnly, dao::dbReadOnly);
    // The values are copied out and the recordset is closed before returning, so callers hold no
    // open cursor. A query without rows gives an empty list.
    QVariantList valores;
    while (!rs->Eof()) {
        valores << rs->Value(0);
        rs->MoveNext();
    }
    rs->Close();
    return valores;
}

// The first column of the first row of the declaration's own row; Null when there is none.
QVariant ValorDeclaracion(const QString& p_strCampo, const QString& p_strNif, int32_t p_lngEjercicio,
                          const QString& p_strPeriodo, int32_t p_lngSecuencia)
{
    // A column name can't be bound as a parameter, so it is put into the text; the callers pass
    // fixed names. The four key values are bound.
    const QVariantList filas =
        Columna(QStringLiteral("SELECT [%1] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND [PERIODO] = ? "
                               "AND [SECUENCIA] = ?")
                    .arg(p_strCampo),
                {p_strNif, p_lngEjercicio, p_strPeriodo, p_lngSecuencia});
    return filas.isEmpty() ? QVariant() : filas.first();
}

// A stored mark as text: Null (a declaration stored without it) is the empty mark.
QString TextoMarca(const QVariant& p_varValor)
{
    return vb::IsNull(p_varValor) ? QString() : vb::CStr(p_varValor);
}

} // namespace

const forms::ControlTable F_PERIODO::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_PERIODO);

F_PERIODO::F_PERIODO() : Form(QStringLiteral("F_PERIODO"))
{
    SetCaption(QStringLiteral("PERIODO DE LA DECLARACIÓN"));
    SetClientSize(6600, 3900);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("cmd_Click", &F_PERIODO::cmd_Click);
    On("CboEjercicio_Click", &F_PERIODO::CboEjercicio_Click);
    On("CboPeriodo_Click", &F_PERIODO::CboPeriodo_Click);
    On("Opt_Click", &F_PERIODO::Opt_Click);
    const vb::ErrorHandler error(QString(), vb::vbOKOnly);
    vb::Trap(Componente(), error, [&] {
        // Loaded at construction because Form_Load, CargarValoresCombo and Aceptar all work with
        // it.
        colPeriodos = vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(QStringLiteral("PERIODOS_ORDEN"));
    });
}

forms::ComboBox& F_PERIODO::CboEjercicio() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("CboEjercicio"));
}

forms::ComboBox& F_PERIODO::CboPeriodo() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("CboPeriodo"));
}

forms::OptionButton& F_PERIODO::Opt(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("Opt"), Index);
}

forms::CheckBox& F_PERIODO::chk(int Index) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"), Index);
}

// Keeps the incoming key in the Ant fields before clearing the public exercise and period, so that
// closing without accepting gives the caller 0 and an empty period. The stored values are looked
// up with the Ant fields for the same reason.
void F_PERIODO::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form Load"));
    vb::Trap(Componente(), error, [&] {
        VarGlobal::InicializarPantalla(*this, strNombre, strIdioma, false);
    });
    // Comes before the selections below, which need the entries to be in the boxes.
    CargarValoresCombo();
    lngEjercicioAnt = lngEjercicio;
    strPeriodoAnt = strPeriodo;
    lngSecuenciaAnt = lngSecuencia;
    strPeriodo.clear();
    lngEjercicio = 0;
    vb::Trap(Componente(), error, [&] {
        if (booAlta) {
            // A new declaration starts without a period, so the user has to choose one.
            CboPeriodo().SetListIndex(-1);
            // The current year, held within the exercises offered: 2010 becomes 2011, 2012 stays,
            // and 2020 becomes 2013.
            const int32_t anio = std::clamp<int32_t>(vb::Now().date().year(), kPrimerEjercicio, kUltimoEjercicio);
            CboEjercicio().SetText(QString::number(anio));
            return;
        }
        // An exercise the box does not offer is added, so that the declaration's own shows.
        if (lngEjercicioAnt < kPrimerEjercicio || lngEjercicioAnt > kUltimoEjercicio)
            CboEjercicio().AddItem(QString::number(lngEjercicioAnt));
        CboEjercicio().SetText(QString::number(lngEjercicioAnt));
        // The index counts from 1 and the box from 0. Position 3 selects entry 2, and the 0
        // returned for an unknown period becomes -1, which is no selection.
        CboPeriodo().SetListIndex(intIndicePeriodo(strDescPeriodo) - 1);
        Opt(intIndiceTipoDeclaracion(strNif, lngEjercicioAnt, strPeriodoAnt, lngSecuenciaAnt)).SetValue(true);
        chk(0).SetValue(booMarcaCambioPeriodoMensual(strNif, lngEjercicioAnt, strPeriodoAnt, lngSecuenciaAnt) ? 1 : 0);
    });
    // Lowered last, because filling the controls may raise the click handlers, which set it.
    // Otherwise Cancelar would ask about changes the user never made.
    booCambios = false;
}

// The period texts go in exactly in the order of colPeriodos. Aceptar turns the box position back
// into an item of that collection, so sorting or skipping entries here would select the wrong
// period there.
void F_PERIODO::CargarValoresCombo()
{
    vb::Trap(Componente(), QStringLiteral("Cargar valores combo"), [&] {
        for (int32_t ejercicio = kPrimerEjercicio; ejercicio <= kUltimoEjercicio; ++ejercicio)
            CboEjercicio().AddItem(QString::number(ejercicio));
        CboPeriodo().Clear();
        const QString columna = strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        for (const QVariant& v : vb::Establecido(colPeriodos))
            CboPeriodo().AddItem(vb::Establecido(vb::ToCollection(v)).ItemText(columna));
    });
}

// Like the two handlers below, raises the flag by which Cancelar decides whether to ask before
// closing.
void F_PERIODO::CboEjercicio_Click()
{
    booCambios = true;
}

void F_PERIODO::CboPeriodo_Click()
{
    booCambios = true;
}

void F_PERIODO::Opt_Click(int)
{
    booCambios = true;
}

// Finds the period's code by its description and takes the code's number as its position, counted
// from 1: "03" gives 3. This holds as long as the codes in colPeriodos number its entries in
// order. A blank or non-numeric code, or a trapped error, gives 0.
int16_t F_PERIODO::intIndicePeriodo(const QString& p_strDescripcion)
{
    return vb::Trap(Componente(), QStringLiteral("intIndicePeriodo"), int16_t(0), [&]() -> int16_t {
        QString descripcion = p_strDescripcion, codigo;
        bool encontrado = false;
        Validador().booRecuperarCodPeriodo(vb::Establecido(colPeriodos), descripcion, encontrado, strIdioma, codigo, false);
        codigo = codigo.trimmed();
        if (codigo.isEmpty() || !vb::IsNumeric(codigo))
            return 0;
        return int16_t(VUV_FOR::lngBAS_VAL(codigo));
    });
}

// Returns an index of the Opt buttons, not a count: 2 for a stored "S", otherwise 0. A missing
// row, a Null mark and a trapped error also give 0, the normal type.
int16_t F_PERIODO::intIndiceTipoDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio,
                                            const QString& p_strPeriodo, int32_t p_lngSecuencia)
{
    return vb::Trap(Componente(), QStringLiteral("Obtener indice del tipo de declaración"), int16_t(0),
                    [&]() -> int16_t {
                        const QVariant tipo = ValorDeclaracion(QStringLiteral("SUSTITUTIVA"), p_strNif, p_lngEjercicio,
                                                               p_strPeriodo, p_lngSecuencia);
                        return TextoMarca(tipo) == QLatin1String("S") ? 2 : 0;
                    });
}

// Only a stored "X" counts as marked; a missing row, a Null or a trapped error gives false.
bool F_PERIODO::booMarcaCambioPeriodoMensual(const QString& p_strNif, int32_t p_lngEjercicio,
                                             const QString& p_strPeriodo, int32_t p_lngSecuencia)
{
    return vb::Trap(Componente(), QStringLiteral("booMarca Cambio Periodo Mensual"), false, [&]() -> bool {
        const QVariant marca = ValorDeclaracion(QStringLiteral("CAMBIO_PERIODO"), p_strNif, p_lngEjercicio,
                                                p_strPeriodo, p_lngSecuencia);
        return TextoMarca(marca) == QLatin1String("X");
    });
}

// Goes through the countries of the declaration's operations and stops at the first "HR". A
// declaration without operations, or a trapped error, gives false, so no warning appears.
bool F_PERIODO::booOperacionesCroacia(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                      int32_t p_lngSecuencia)
{
    return vb::Trap(Componente(), QStringLiteral("Operaciones Croacia"), false, [&]() -> bool {
        const QVariantList paises =
            Columna(QStringLiteral("SELECT [COD_PAIS] FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND [EJER_DECL] = ? AND "
                                   "[PERIODO_DECL] = ? AND [SECUENCIA] = ?"),
                    {p_strNif, p_lngEjercicio, p_strPeriodo, p_lngSecuencia});
        for (const QVariant& pais : paises)
            if (vb::CStr(pais) == QLatin1String("HR"))
                return true;
        return false;
    });
}

// Takes the last stored sequence plus one: with 1, 2 and 4 stored it gives 5, and the gap at 3 is
// not filled. Without rows it starts at 1. A trapped error gives 0, which Aceptar treats as a
// failure because real results start at 1.
int32_t F_PERIODO::lngSecuenciaNueva(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo)
{
    return vb::Trap(Componente(), QStringLiteral("lngSecuenciaNueva"), int32_t(0), [&]() -> int32_t {
        const QVariantList secuencias =
            Columna(QStringLiteral("SELECT [SECUENCIA] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND "
                                   "[PERIODO] = ? ORDER BY [SECUENCIA]"),
                    {p_strNif, p_lngEjercicio, p_strPeriodo});
        if (secuencias.isEmpty())
            return 1;
        return VUV_FOR::lngBAS_VAL(vb::CStr(secuencias.last())) + 1;
    });
}

// Returns true when the screen is NOT valid, the reverse of what the name suggests; Aceptar stops
// on true. The Croatia message is a notice and does not change the result.
bool F_PERIODO::booValidarPantalla()
{
    SetMousePointer(11);
    const bool invalido = vb::Trap(Componente(), QStringLiteral("Validación de pantalla"), false, [&]() -> bool {
        QString descripcion = CboPeriodo().Text(), codigo;
        bool encontrado = false;
        Validador().booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), descripcion, encontrado, strIdioma,
                                           codigo, false);
        const QString marca = chk(0).Value() == 1 ? QStringLiteral("X") : QString();
        const int32_t ejercicio = VUV_FOR::lngBAS_VAL(CboEjercicio().Text());
        int16_t mensaje = 0;
        // The validator fills mensaje with the number of the text to show. The pointer goes back
        // to normal before the message opens, and the focus then moves to the period box.
        if (!Validador().booValidarEjercicioPeriodo(ejercicio, codigo, marca, mensaje)) {
            SetMousePointer(0);
            vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), mensaje, strIdioma), vb::vbExclamation,
                       Caption());
            CboPeriodo().SetFocus();
            return true;
        }
        // Operations with Croatia declared before the second half of 2013: a warning only. A new
        // declaration has no operations yet, whatever declaration the caller stood on.
        if (!booAlta &&
            (ejercicio < 2013 || (ejercicio == 2013 && !Validador().booSegundoSemestre(codigo))) &&
            booOperacionesCroacia(strNif, lngEjercicioAnt, strPeriodoAnt, lngSecuenciaAnt)) {
            SetMousePointer(0);
            vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 97, strIdioma), vb::vbInformation,
                       Caption());
        }
        return false;
    });
    SetMousePointer(0);
    return invalido;
}

// Clears the results first, so that they are filled only if Aceptar gets to its end. The local
// error flag is not needed afterwards: on failure Aceptar leaves the window open by itself.
void F_PERIODO::cmd_Click(int Index)
{
    booAceptar = false;
    lngEjercicio = 0;
    strPeriodo.clear();
    if (Index == 0) {
        bool error = false;
        Aceptar(error);
    } else {
        Cancelar();
    }
}

// Works in locals until the data has been stored and publishes the key after that, so a failure
// leaves strPeriodo and lngEjercicio cleared and the window open for another try.
void F_PERIODO::Aceptar(bool& p_booError)
{
    int32_t ejercicio = 0, secuencia = 0;
    QString codigo;
    // There are two signs of failure: p_booError for a refusal that returns early from the block,
    // and completo for an error caught by the trap. Both are tested below.
    const bool completo = vb::Trap(Componente(), QStringLiteral("Cmd Click"), [&] {
        if (booValidarPantalla()) {
            p_booError = true;
            return;
        }
        ejercicio = VUV_FOR::lngBAS_VAL(CboEjercicio().Text());
        const QString columna = strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        // The box counts from 0 and the collection from 1, so entry 2 is item 3.
        QString descripcion = vb::Establecido(colPeriodos).ItemCollection(CboPeriodo().ListIndex() + 1)->ItemText(columna);
        bool encontrado = false;
        // The code comes from PERIODOS, not from colPeriodos, whose codes give the position in the
        // box. The description links the two lists.
        Validador().booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), descripcion, encontrado, strIdioma,
                                           codigo, false);
        // Creation always takes the next free sequence: the caller's key is a stored declaration's.
        if (!booAlta && codigo == strPeriodoAnt && ejercicio == lngEjercicioAnt) {
            // An unchanged key keeps its sequence. If a stored 2012 declaration moves to 2013, the
            // sequence is counted anew among those of 2013 with the same period.
            secuencia = lngSecuenciaAnt;
        } else {
            secuencia = lngSecuenciaNueva(strNif, ejercicio, codigo);
            // Without the stored sequences no sequence can be given.
            if (secuencia == 0) {
                p_booError = true;
                return;
            }
        }
        // The record holds an empty text for a normal declaration, while strTipoDec below says "N"
        // for the same case; don't compare the two directly.
        const QString tipo = Opt(2).Value() && !Opt(0).Value() ? QStringLiteral("S") : QString();
        const QString marca = chk(0).Value() == 1 ? QStringLiteral("X") : QString();

        vb::CollectionPtr declaracion, declarante;
        // Both records start blank and receive just the key, the type and the mark chosen on the
        // screen.
        m_Declaracion.booNUEVA(declaracion);
        DEKOR_2012_Datos::clsDeclarante().booNUEVO(declarante);
        auto datos = vb::Collection::New();
        datos->Add(vb::ToVariant(declaracion), QStringLiteral("DECLARACION"));
        datos->Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
        DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(VarGlobal::Instance().objGestorObjetos);
        objetos.AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"), strNif, vb::Establecido(declarante));
        objetos.AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("COD_PERIODO"), codigo, vb::Establecido(declaracion));
        objetos.AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("EJERCICIO"), ejercicio, *declaracion);
        objetos.AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("SECUENCIA"), secuencia, *declaracion);
        objetos.AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("SUSTITUTIVA"), tipo, *declaracion);
        objetos.AsignarValor(QStringLiteral("DECLARACION"), QStringLiteral("CAMBIO_PERIODO"), marca, *declaracion);
        // The new key travels inside datos and the old one in the arguments, so the call has both;
        // booAlta says whether this is a creation.
        if (!m_Declaracion.booMEM_BAS(*datos, strNif, lngEjercicioAnt, strPeriodoAnt, lngSecuenciaAnt, booAlta,
                                      strIdioma))
            p_booError = true;
        strTipoDec = tipo == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        strMarcaMensual = marca;
    });
    if (!completo)
        p_booError = true;
    if (p_booError)
        return;
    // Published before Unload, so that the caller finds the complete key and booAceptar when the
    // window is gone.
    strPeriodo = codigo;
    lngEjercicio = ejercicio;
    lngSecuencia = secuencia;
    booModificado = true;
    booAceptar = true;
    Unload();
}

// Without changes it closes at once. Otherwise Yes stores through Aceptar and keeps the window
// open if that fails, No closes without storing, and Cancel returns to the window.
void F_PERIODO::Cancelar()
{
    if (!booCambios) {
        Unload();
        return;
    }
    const int respuesta = vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 10, strIdioma),
                                     vb::vbYesNoCancel | vb::vbQuestion, Caption());
    if (respuesta == vb::vbYes) {
        bool error = false;
        Aceptar(error);
    } else if (respuesta == vb::vbNo) {
        Unload();
    }
}

} // namespace DEKOR_2012_EntradaDatos
