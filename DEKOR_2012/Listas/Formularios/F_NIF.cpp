/*
 * Asks for a new NIF and has it replaced in the database. Accept runs a chain in booAceptar: the
 * NIF must differ, pass the dialog's own check, pass the front's check, and then be replaced by
 * the engine. A stage that fails stops the chain and may leave a message, which cmd_Click shows
 * before returning the user to the box. strNif is both input and output: Form_Load moves it to
 * m_strNifActual and empties it, so the caller must set it before loading.
 */
#include "Listas/Formularios/F_NIF.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/VUV_COL.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "Inicio/ScreenManager.h"
#include "Listas/Formularios/clsModNifPrivada.h"
#include "dao/DBEngine.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>

namespace DEKOR_2012_Listas_Formularios {

namespace {

using namespace forms::kind;

// cmd_Click treats index 1 as Cancel and goes on to the checks for the other button.
constexpr forms::ControlDef kControles[] = {
    {"Frame1", -1, Frame, {}, {120, 60, 4575, 1455}, {{"Caption", "NIF del declarante"}}},
    {"Label1", -1, Label, {"Frame1"}, {120, 240, 4335, 255}, {{"Caption", "Introduzca el nuevo NIF del declarante"}}},
    // The NIF the declarant has now, beside its caption.
    {"Label3", -1, Label, {"Frame1"}, {120, 630, 1335, 255}, {{"Caption", "NIF actual"}}},
    {"lblNifActual", -1, Label, {"Frame1"}, {1560, 630, 1575, 255}, {{"Caption", ""}}},
    {"Label2", -1, Label, {"Frame1"}, {120, 1020, 1335, 255}, {{"Caption", "Nuevo NIF"}}},
    {"txt", 0, TextBox, {"Frame1"}, {1560, 960, 1575, 315}, {{"MaxLength", 9}, {"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {}, {1860, 1620, 1335, 375}, {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 1}}},
    {"cmd", 1, CommandButton, {}, {3360, 1620, 1335, 375}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 2}}},
};

// Created on first use and shared by the error traps of this dialog.
const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

} // namespace

const forms::ControlTable F_NIF::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_NIF);

F_NIF::F_NIF() : Form(QStringLiteral("F_NIF"))
{
    SetCaption(QStringLiteral("Modificar NIF"));
    SetClientSize(4815, 2115);
    SetStartUpPosition(forms::vbStartUpScreen);
    // Lets Form_KeyPress see a key before the text box does.
    SetKeyPreview(true);
    Build(Controles);
    On("cmd_Click", &F_NIF::cmd_Click);
    On("txt_KeyPress", &F_NIF::txt_KeyPress);
    On("txt_GotFocus", &F_NIF::txt_GotFocus);
    On("txt_LostFocus", &F_NIF::txt_LostFocus);
}

forms::TextBox& F_NIF::txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txt"), Index);
}

bool F_NIF::booAgregarNif(const QString& p_strCampoNif, const QString& p_strMensajeProhibido)
{
    return vb::Trap(Componente(), QStringLiteral("Agregar Nif"), false, [&] {
        // The NIF is its own key, which is how booValidarNif finds it. A NIF that is already
        // forbidden is not added twice.
        if (!colNifProhibido->Contains(p_strCampoNif))
            colNifProhibido->Add(p_strCampoNif, p_strCampoNif);
        // A blank message is not stored. While no message at all is stored, booValidarNif uses
        // strMensajeProhibido.
        if (!p_strMensajeProhibido.trimmed().isEmpty())
            colMensajeProhibido->Add(p_strMensajeProhibido, p_strCampoNif);
        return true;
    });
}

void F_NIF::Form_Load()
{
    vb::Trap(Componente(), QStringLiteral("Form load"), [&] {
        booModificado = false;
        // The copy must come before the clearing. With the output emptied here, closing the dialog
        // without a button reads as no change.
        m_strNifActual = strNif;
        strNif.clear();
        VarGlobal::InicializarPantalla(*this, strNombre, strIdioma, false);
        CtlAs<forms::Label>(QStringLiteral("lblNifActual")).SetCaption(m_strNifActual);
        txt(0).SetText(QString());
    });
}

void F_NIF::Form_KeyPress(int& KeyAscii)
{
    // Enter is handled as a Tab.
    if (KeyAscii == 13)
        B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii);
}

void F_NIF::txt_KeyPress(int, int& KeyAscii)
{
    // KeyAscii is a reference, so the changed code is what gets typed: 122 (z) becomes 90 (Z),
    // while digits are unchanged.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

void F_NIF::txt_GotFocus(int Index)
{
    forms::TextBox& caja = txt(Index);
    // Selects the whole text, so that typing replaces it.
    caja.SetSelStart(0);
    caja.SetSelLength(caja.Text().size());
}

void F_NIF::txt_LostFocus(int Index)
{
    forms::TextBox& caja = txt(Index);
    if (!booFormatearNifIncorrecto || caja.Text().isEmpty())
        return;
    // The text is passed through the validator with automatic formatting on, and what it returns
    // replaces the typed text.
    DKLIB_VAL7::clsValNIF nif;
    nif.booAutoFormato(true);
    nif.strValor(caja.Text());
    caja.SetText(nif.strValor());
}

bool F_NIF::booValidarNif(const QString& p_strNif, QString& p_strMensaje)
{
    return vb::Trap(Componente(), QStringLiteral("Validar Nif"), false, [&] {
        // The previous pointer is remembered and restored, since the caller may have set its own.
        const int puntero = forms::Screen::MousePointer();
        forms::Screen::SetMousePointer(forms::vbHourglass);
        // The forbidden list is checked before booAdmitirNifIncorrecto, so admitting invalid NIFs
        // does not admit forbidden ones.
        const bool prohibido = VUV_COL::booExisteClave(p_strNif, *colNifProhibido);
        forms::Screen::SetMousePointer(puntero);
        if (prohibido) {
            p_strMensaje = colMensajeProhibido->IsEmpty() ? strMensajeProhibido
                                                           : colMensajeProhibido->ItemText(p_strNif.trimmed());
            return false;
        }
        if (booAdmitirNifIncorrecto)
            return true;
        DKLIB_VAL7::clsValNIF validador;
        validador.intAppRevision(intAppRevision);
        validador.strValor(p_strNif);
        if (!validador.booVal_Correcto()) {
            p_strMensaje = strMSG_NifIncorrecto;
            return false;
        }
        return true;
    });
}

bool F_NIF::booAceptar(const QString& p_strNifNuevo, QString& p_strMensaje)
{
    // The comparison is exact, character by character.
    if (p_strNifNuevo == m_strNifActual) {
        p_strMensaje = strMSG_NoSeModificoNif;
        return false;
    }
    if (!booValidarNif(p_strNifNuevo, p_strMensaje))
        return false;
    if (!objModNifPrivada || !objModNifPrivada->booValidarNif(strTabla, p_strNifNuevo, p_strMensaje))
        return false;
    // The connection is opened only after the checks have passed, and closed before the result is
    // examined, so both outcomes close it.
    dao::DBEngine motor;
    dao::DatabasePtr bd = motor.OpenDatabase(strBaseDatos);
    bool existente = false;
    const bool correcto = objModNifPublica->booModificacionNif(
        strTabla, strCampo, strMensajeDup, m_strNifActual, p_strNifNuevo, bd, p_strMensaje, strcampoOpcional,
        varValorOpcional, strCampoMarcaError, varValorErrorNif, existente);
    bd->Close();
    if (!correcto)
        return false;
    // Set only after a successful change; a refusal leaves the earlier value.
    booNifNuevoExistente = existente;
    return true;
}

void F_NIF::cmd_Click(int Index)
{
    // Pending events are handled before the text is read, because txt_LostFocus may still rewrite
    // it.
    QApplication::processEvents();
    // Clears the results of any earlier attempt, so a refusal cannot leave an old NIF behind.
    booModificado = false;
    strNif.clear();
    const QString nuevo = txt(0).Text();
    QString mensaje;
    bool hecho = false;
    vb::Trap(Componente(), QStringLiteral("Cmd Click"), [&] {
        if (!objModNifPrivada || !objModNifPrivada->booCargarMensajes())
            return;
        if (Index == 1) {
            hecho = true;
            Unload();
            return;
        }
        if (!booAceptar(nuevo, mensaje))
            return;
        // The results are stored before Unload, so they are ready once the dialog has closed.
        strNif = nuevo;
        booModificado = true;
        hecho = true;
        Unload();
    });
    if (hecho)
        return;
    // Reached when the dialog stays open. A refusal without a message shows no box, and the text
    // is selected for retyping.
    if (!mensaje.isEmpty())
        vb::MsgBox(mensaje, vb::vbExclamation, Caption());
    forms::TextBox& caja = txt(0);
    caja.SetFocus();
    caja.SetSelStart(0);
    caja.SetSelLength(caja.Text().size());
}

} // namespace DEKOR_2012_Listas_Formularios
