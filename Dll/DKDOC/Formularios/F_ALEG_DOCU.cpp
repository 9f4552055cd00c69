#include "DKDOC/Formularios/F_ALEG_DOCU.h"

#include "DKDOC/VARGLOBAL.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;

// The text fills the upper part; accept and cancel at the bottom right.
constexpr forms::ControlDef kControlesAlegDocu[] = {
    {"txtMemo",
     0,
     MultiLineTextBox,
     {},
     {120, 120, 7455, 4215},
     {{"ScrollBars", 2}, {"MaxLength", F_ALEG_DOCU::kMaxTexto}, {"TabIndex", 0}}},
    {"cmd", 0, CommandButton, {}, {4935, 4470, 1275, 375}, {{"Caption", "&Aceptar_"}, {"TabIndex", 1}}},
    {"cmd", 1, CommandButton, {}, {6300, 4470, 1275, 375}, {{"Caption", "&Cancelar_"}, {"TabIndex", 2}}},
};

} // namespace

const forms::ControlTable F_ALEG_DOCU::Controles = kControlesAlegDocu;
DEKOR_REGISTER_WINDOW(F_ALEG_DOCU);

F_ALEG_DOCU::F_ALEG_DOCU() : Form(QStringLiteral("F_ALEG_DOCU"))
{
    SetCaption(QStringLiteral("Alegaciones/Documentacion_"));
    SetClientSize(7695, 4965);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("cmd_Click", &F_ALEG_DOCU::cmd_Click);
}

forms::MultiLineTextBox& F_ALEG_DOCU::txtMemo() const
{
    return CtlAs<forms::MultiLineTextBox>(QStringLiteral("txtMemo"), 0);
}

forms::CommandButton& F_ALEG_DOCU::cmd(int p_intIndice) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), p_intIndice);
}

void F_ALEG_DOCU::Form_Load()
{
    const auto& mensajes = DKDOC::VARGLOBAL::Instance().objGestorMensajes;
    const auto texto = [&](int32_t p_lngCodigo) {
        if (!mensajes)
            vb::Raise(vb::errObjectRequired);
        return mensajes->strMensaje(QStringLiteral("PAN"), p_lngCodigo, strIdioma);
    };
    // Each step goes on after an error, as the load of the original window did.
    const auto paso = [&](auto&& accion) {
        vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler("Form load"), accion);
    };
    paso([&] { SetCaption(texto(booAlegacion ? 11 : 12)); });
    paso([&] { cmd(0).SetCaption(texto(13)); });
    paso([&] { cmd(1).SetCaption(texto(14)); });
    paso([&] { txtMemo().SetText(strTexto); });
}

void F_ALEG_DOCU::cmd_Click(int Index)
{
    vb::IgnoreErrors([&] {
        if (Index == 0) {
            // Apostrophes become double quotation marks, as the stored texts have always shown them.
            strTexto = txtMemo().Text().replace(u'\'', u'"');
            // A text that was not stored stays in the editor, to be accepted again or cancelled.
            if (Guardar && !Guardar(strTexto))
                return;
            booAceptar = true;
        } else {
            booAceptar = false;
        }
        Unload();
    });
}

} // namespace DKDOC_Formularios
