/*
 * Carries the editing cycle that the record editors share: records are shown in the controls, read
 * back into fresh instances, validated and saved. Derived forms supply the reading, validation and
 * saving, and this class fixes their order. Two change flags steer it: booModificado covers the
 * time since the last showing and booCambiosDesdeCarga the time since loading, while booCargando
 * keeps the form's own filling from counting as typing. strNombre selects the screen definition
 * and interface, and strIdioma the language, so both must be set before the screen is prepared.
 */
#include "EntradaDatos/DataEntryForm.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "forms/Controls.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>

#include <utility>

namespace DEKOR_2012_EntradaDatos {

namespace {

// An entry of another type is raised as a type mismatch, so callers can dereference the result
// without testing it.
template <class T>
std::shared_ptr<T> Elemento(const vb::Collection& p_Coleccion, const QString& p_strClave)
{
    auto e = vb::ToObjectAs<T>(p_Coleccion.Item(p_strClave));
    if (!e)
        vb::Raise(vb::errTypeMismatch);
    return e;
}

} // namespace

vb::CollectionPtr Registro(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    return p_colDatos.Contains(p_strObjeto) ? p_colDatos.ItemCollection(p_strObjeto) : nullptr;
}

DataEntryForm::DataEntryForm(const QString& p_strNombre) : Form(p_strNombre), strNombre(p_strNombre)
{
    // With key preview the form receives keystrokes before the focused control, which
    // Form_KeyPress needs to catch Enter in whichever box it is typed.
    SetKeyPreview(true);
}

// Built on the first call and shared by all the editors from then on.
const vb::Componente& DataEntryForm::Componente()
{
    static const vb::Componente componente;
    return componente;
}

Comun_Formularios::ctlTextBox& DataEntryForm::txt(int Index) const
{
    return CtlAs<Comun_Formularios::ctlTextBox>(QStringLiteral("txt"), Index);
}

forms::OptionButton& DataEntryForm::Opt(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("Opt"), Index);
}

void DataEntryForm::PrepararPantalla()
{
    auto& gestor = VarGlobal::GestorPantallas();
    Elemento<DKLIB_GPAN::clsDefinicionPantalla>(gestor.Definiciones, strNombre)
        ->booInicializarPantalla(*this, strIdioma, false);
    gestor.InicializarInterfaz(*this, vb::Establecido(VarGlobal::Instance().objGestorObjetos), strNombre, strIdioma);
}

void DataEntryForm::MostrarPantalla(vb::CollectionPtr p_colDatos)
{
    Mostrar(std::move(p_colDatos), true);
}

void DataEntryForm::MostrarLeido(vb::CollectionPtr p_colDatos)
{
    Mostrar(std::move(p_colDatos), false);
}

void DataEntryForm::Mostrar(vb::CollectionPtr p_colDatos, bool p_booOpciones)
{
    vb::Trap(Componente(), QStringLiteral("MEM->PAN"), [&] {
        // Filling the boxes can fire their change events; while this is set txt_Change ignores
        // them.
        booCargando = true;
        auto interfaz = Elemento<DKLIB_GPAN::clsInterfazPantalla>(VarGlobal::GestorPantallas().Interfaces, strNombre);
        interfaz->booMEM_PAN(*this, vb::Establecido(p_colDatos), vb::Establecido(VarGlobal::Instance().objGestorObjetos), strIdioma);
        if (p_booOpciones)
            MostrarOpciones(*p_colDatos);
    });
    // Outside the trap on purpose: after a failed showing the flag must still drop, or later
    // typing would go unnoticed. booCambiosDesdeCarga is left alone, since a refresh also passes
    // here and must not forget earlier edits.
    booCargando = false;
    booModificado = false;
}

bool DataEntryForm::booPAN_MEM(vb::Collection& p_colDatos)
{
    auto interfaz = Elemento<DKLIB_GPAN::clsInterfazPantalla>(VarGlobal::GestorPantallas().Interfaces, strNombre);
    return interfaz->booPAN_MEM(*this, p_colDatos, vb::Establecido(VarGlobal::Instance().objGestorObjetos), strIdioma);
}

// Does nothing unless something was typed since the last showing. Afterwards booModificado is
// False but booCambiosDesdeCarga stays True, so Cancel still asks.
void DataEntryForm::Refrescar()
{
    if (!booModificado)
        return;
    auto leidos = vb::Collection::New();
    LeerPantalla(leidos);
    MostrarLeido(leidos);
}

void DataEntryForm::CambiarIdioma(const QString& p_strIdioma)
{
    if (strIdioma == p_strIdioma)
        return;
    // Kept because showing the screen again clears booModificado; both are put back at the end.
    const bool modificado = booModificado, cambios = booCambiosDesdeCarga;
    // The codes of the names the screen shows, read in the language it shows them in.
    vb::CollectionPtr antes = vb::Collection::New();
    bool leida = false;
    // Must come before strIdioma changes: names on the screen can be turned into codes only in the
    // language they were written in. A failed read is remembered in leida, as antes may then be
    // half filled.
    vb::IgnoreErrors([&] {
        LeerPantalla(antes);
        leida = true;
    });
    strIdioma = p_strIdioma;
    vb::IgnoreErrors([&] { VarGlobal::GestorPantallas().AsignarIdiomaControles(*this, strIdioma); });
    // Without a sound reading the boxes are left as they are, with the captions and strIdioma
    // already in the new language.
    if (!leida)
        return;
    // Runs between the two readings so that the second one finds the typed names already in the
    // new language.
    vb::IgnoreErrors([&] { NombrarEnIdioma(*antes); });
    // Read again, the descriptions the form works out from the codes come in the new language; shown.
    vb::CollectionPtr leidos = vb::Collection::New();
    vb::IgnoreErrors([&] {
        LeerPantalla(leidos);
        MostrarPantalla(leidos);
    });
    booModificado = modificado;
    booCambiosDesdeCarga = cambios;
}

void DataEntryForm::AbrirLista(int32_t p_lngTitulo, const QString& p_strLista, const QString& p_strObjeto,
                               const QString& p_strPropiedad, bool p_booDescripcion, bool p_booFocoAlFinal)
{
    auto& gestor = VarGlobal::GestorPantallas();
    const QString titulo = strMensaje(QStringLiteral("CLS"), p_lngTitulo);
    QString codigo, descripcion;
    if (!gestor.booDesplegarListaDescripciones(vb::Establecido(Lista(p_strLista)), strIdioma, codigo, descripcion, titulo, 0, 0,
                                               true, QString(), QString(), false))
        return;
    // The box is found by the object and property it is bound to, not by its index; when there is
    // none the choice is dropped.
    forms::Control* control = nullptr;
    if (!gestor.booObtenerReferenciaControl(*this, strNombre, p_strObjeto, p_strPropiedad, control) || !control)
        return;
    if (!p_booFocoAlFinal)
        control->Call(QStringLiteral("SetFocus"));
    control->Set(QStringLiteral("Text"), p_booDescripcion ? descripcion : codigo);
    // The code is set in both cases, so a box that shows the description still carries the code
    // behind it.
    control->Set(QStringLiteral("strCodigo"), codigo);
    if (p_booFocoAlFinal)
        control->Call(QStringLiteral("SetFocus"));
}

bool DataEntryForm::booPreguntarPersona(const QString& p_strObjeto)
{
    const QString titulo =
        Caption() + QStringLiteral(": ") +
        vb::Establecido(VarGlobal::Instance().objGestorObjetos).strDescripcion(p_strObjeto, QStringLiteral("NIF"), strIdioma);
    return vb::MsgBox(strMensaje(QStringLiteral("PAN"), 11), vb::vbYesNo | vb::vbQuestion, titulo) == vb::vbYes;
}

// The result is read back from the box after the formatted value is put there, so the caller gets
// what the box really holds.
QString DataEntryForm::NormalizarNif(int Index)
{
    Comun_Formularios::ctlTextBox& caja = txt(Index);
    const QString texto = caja.Text();
    if (texto.isEmpty())
        return texto;
    DKLIB_VAL7::clsValNIF nif;
    nif.booAutoFormato(true);
    nif.strValor(texto);
    caja.SetText(nif.strValor());
    return caja.Text();
}

void DataEntryForm::DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad)
{
    VarGlobal::GestorPantallas().DesHabilitar(p_strObjeto, p_strPropiedad, *this, strNombre, false);
}

QString DataEntryForm::strMensaje(const QString& p_strGrupo, int32_t p_lngNumero) const
{
    return DEKOR_MAIN::strTextoMensaje(p_strGrupo, p_lngNumero, strIdioma);
}

vb::CollectionPtr DataEntryForm::Lista(const QString& p_strLista) const
{
    return vb::Establecido(VarGlobal::Instance().colListas).ItemCollection(p_strLista);
}

void DataEntryForm::DatabaseReopened(const dao::DatabasePtr& /*before*/, const dao::DatabasePtr& after, bool replaced)
{
    // A reopening that did not replace the data leaves the record valid, and an editor not loaded
    // has nothing to show.
    if (!replaced || !IsLoaded())
        return;
    // A query that fails closes the editor, as a record gone does: nothing is saved either way.
    bool vigente = false;
    // vigente stays False when there is no database or when the reading raises an error, so these
    // cases close the editor too.
    if (after)
        vb::IgnoreErrors([&] { vigente = booMostrarRestaurado(); });
    if (!vigente)
        Unload();
}

// A single keystroke sets both flags: leaving the field may clear the first through Refrescar,
// while the second lasts. CambioClave comes after them, so a derived form sees the change already
// recorded.
void DataEntryForm::txt_Change(int Index)
{
    if (booCargando)
        return;
    booModificado = true;
    booCambiosDesdeCarga = true;
    CambioClave(Index);
}

void DataEntryForm::Form_KeyPress(int& KeyAscii)
{
    // 13 is the carriage return of the Enter key, turned into a Tab so that Enter moves to the
    // next field.
    if (KeyAscii == 13)
        B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii);
}

void DataEntryForm::cmd_Click(int Index)
{
    // Events already queued are handled first, so that Accept reads the screen as they leave it.
    QApplication::processEvents();
    // Starts as not accepted; Aceptar sets it to True only after a successful save, so the other
    // ways out leave it False.
    PonerAceptar(false);
    if (Index == 0)
        Aceptar();
    else
        Cancelar();
}

// Reads, validates and saves, in that order, and closes the form only if all three succeed. On a
// failure the form stays open with what was typed, ready for another try.
void DataEntryForm::Aceptar()
{
    bool error = false;
    vb::CollectionPtr leidos;
    const bool completo = vb::Trap(Componente(), QStringLiteral("Acción"), [&] {
        leidos = vb::Collection::New();
        LeerPantalla(leidos);
        QString objeto, propiedad;
        if (!booValidar(*leidos, objeto, propiedad)) {
            error = true;
            // The focus moves only when the validation named a field; an error that belongs to no
            // field leaves it where it was.
            if (!propiedad.trimmed().isEmpty())
                VarGlobal::GestorPantallas().Enfocar(objeto, propiedad, *this, strNombre);
        } else if (!booGuardar(*leidos)) {
            error = true;
        }
    });
    // An error raised part way skips the assignments above, so an incomplete run has to be counted
    // as a failure here.
    if (!completo)
        error = true;
    // Set before Unload because the caller reads it once the form has gone. A failed try puts it
    // back to null.
    colDatosGrabados = error ? nullptr : leidos;
    if (!error) {
        PonerAceptar(true);
        Unload();
    }
}

void DataEntryForm::Cancelar()
{
    if (!booPreguntarAlCancelar()) {
        Unload();
        return;
    }
    const int respuesta =
        vb::MsgBox(strMensaje(QStringLiteral("PAN"), 10), vb::vbYesNoCancel | vb::vbQuestion, Caption());
    // Yes goes through the full Accept, so a faulty record keeps the form open. No closes it
    // without saving, and the Cancel answer matches neither branch: editing goes on.
    if (respuesta == vb::vbYes)
        Aceptar();
    else if (respuesta == vb::vbNo)
        Unload();
}

} // namespace DEKOR_2012_EntradaDatos
