/*
 * Lets the user choose between direct debit, with an account in four boxes, and a payment letter.
 * The caller's fields are copied to the boxes at load and back again when the user accepts; in
 * between, typing and switching options touch only the controls. Accepting a direct debit also
 * runs the bank validator, and a rejected account keeps the window open for correction. Since the
 * fields are overwritten before that check, the caller must look at the acceptance flag before
 * using them.
 */
#include "DKLIB_DEZI/Formularios/F_CAMBIARFP.h"

#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "DKLIB_VAL7/clsValBanco.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QGroupBox>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// These colours carry blue in the high byte and red in the low one, so a value taken from
// red-green-blue notation must have its ends swapped.
constexpr qint64 kAzul = 0xFF0000; // red 0, green 0, blue 255
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr qint64 kNegro = 0x000000;

// The index order of the boxes is a contract with PAN_MEM and MEM_PAN: 0 entity, 1 branch, 2 check
// digits, 3 account number. Their maximum lengths of 4, 4, 2 and 10 add up to a 20-digit account.
// Labels 0 to 3 sit above the boxes of the same index.
constexpr forms::ControlDef kControlesCambiarFP[] = {
    {"Fra", -1, Frame, {}, {0, 0, 5055, 1335}, {{"Caption", ""}}},
    {"Opt", 0, OptionButton, {"Fra"}, {240, 120, 2175, 255}, {{"TabIndex", 0}}},
    {"Opt", 1, OptionButton, {"Fra"}, {2640, 120, 2175, 255}, {{"TabIndex", 1}}},
    {"Lbl", 0, Label, {"Fra"}, {240, 600, 735, 195}},
    {"Lbl", 1, Label, {"Fra"}, {1095, 600, 735, 195}},
    {"Lbl", 2, Label, {"Fra"}, {1950, 600, 495, 195}},
    {"Lbl", 3, Label, {"Fra"}, {2565, 600, 2250, 195}},
    {"Txt", 0, TextBox, {"Fra"}, {240, 810, 735, 285}, {{"MaxLength", 4}, {"TabIndex", 2}}},
    {"Txt", 1, TextBox, {"Fra"}, {1095, 810, 735, 285}, {{"MaxLength", 4}, {"TabIndex", 3}}},
    {"Txt", 2, TextBox, {"Fra"}, {1950, 810, 495, 285}, {{"MaxLength", 2}, {"TabIndex", 4}}},
    {"Txt", 3, TextBox, {"Fra"}, {2565, 810, 2250, 285}, {{"MaxLength", 10}, {"TabIndex", 5}}},
    {"cmd", 0, CommandButton, {}, {2640, 1440, 1095, 375}, {{"Default", true}, {"TabIndex", 6}}},
    {"cmd", 1, CommandButton, {}, {3840, 1440, 1095, 375}, {{"Cancel", true}, {"TabIndex", 7}}},
};

const vb::Componente& Comp()
{
    return DKLIB_DEZI::Componente();
}

} // namespace

const forms::ControlTable F_CAMBIARFP::Controles = kControlesCambiarFP;
DEKOR_REGISTER_WINDOW(F_CAMBIARFP);

F_CAMBIARFP::F_CAMBIARFP() : Form(QStringLiteral("F_CAMBIARFP"))
{
    SetClientSize(5055, 1935);
    Build(Controles);
    if (auto* marco = qobject_cast<QGroupBox*>(Fra().Widget()))
        marco->setFlat(true);
    On("Opt_Click", &F_CAMBIARFP::Opt_Click);
    On("Txt_GotFocus", &F_CAMBIARFP::Txt_GotFocus);
    On("Txt_LostFocus", &F_CAMBIARFP::Txt_LostFocus);
    On("Txt_KeyPress", &F_CAMBIARFP::Txt_KeyPress);
    On("cmd_Click", &F_CAMBIARFP::cmd_Click);
}

F_CAMBIARFP::~F_CAMBIARFP()
{
    objGesPresentacion = nullptr;
}

forms::Frame& F_CAMBIARFP::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::OptionButton& F_CAMBIARFP::Opt(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("Opt"), Index);
}
forms::Label& F_CAMBIARFP::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::TextBox& F_CAMBIARFP::Txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("Txt"), Index);
}
forms::CommandButton& F_CAMBIARFP::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Asked afresh at each use, because the manager is assigned after construction and may be absent.
QString F_CAMBIARFP::strIdioma() const
{
    return objGesPresentacion ? objGesPresentacion->strIdioma : QStringLiteral("C");
}

// The option is applied before the boxes are filled, since choosing the payment letter empties
// them; in the reverse order it would wipe the values just shown. Each step has its own trap, so a
// failed one does not stop the rest.
void F_CAMBIARFP::Form_Load()
{
    const vb::ErrorHandler titulo("Form Load");
    auto paso = [&](auto&& cuerpo) { vb::Trap(Comp(), titulo, cuerpo); };
    const bool cas = strIdioma() == QLatin1String("C");
    auto texto = [&](const char* c, const char* e) { return QString::fromUtf8(cas ? c : e); };
    paso([&] {
        SetCaption(texto("Forma de Pago", "Ordainketa Mota"));
        cmd(0).SetCaption(texto("&Aceptar", "&Onartu"));
        cmd(1).SetCaption(forms::CancelButtonCaption(!cas));
        Opt(0).SetCaption(texto("Domiciliación", "Helbideratzea"));
        Opt(1).SetCaption(texto("Carta de Pago", "Ordain gutuna"));
        Lbl(0).SetCaption(texto("Entidad", "Entitatea"));
        Lbl(1).SetCaption(texto("Sucursal", "Bulegoa"));
        Lbl(2).SetCaption(texto("D.C.", "K.D."));
        Lbl(3).SetCaption(texto("Numero de Cuenta", "Kontuaren Zenbakia"));
    });
    paso([&] {
        const int opcion = booDomiciliacion ? 0 : 1;
        Opt(opcion).SetValue(true);
        // Called directly so that the boxes match the option whether or not setting its value
        // raises a click.
        Opt_Click(opcion);
    });
    // The window object lives on between showings: each showing starts from the design's states.
    paso([&] {
        // Both values are written at each load, true as well as false, so a read-only showing does
        // not leave the next one disabled.
        Fra().SetEnabled(!booDeshabilitado);
        cmd(0).SetEnabled(!booDeshabilitado);
    });
    MEM_PAN();
}

void F_CAMBIARFP::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // Closing through the frame is a Cancelar: an account rejected before is not handed back as accepted.
    if (UnloadMode == forms::vbFormControlMenu)
        booAceptar = false;
}

// Option 1, the payment letter, empties and disables the four boxes; option 0 enables them. Going
// from 0 to 1 and back therefore leaves empty boxes to retype, while the fields keep the old
// account until the user accepts.
void F_CAMBIARFP::Opt_Click(int Index)
{
    vb::IgnoreErrors([&] {
        for (int i = 0; i <= 3; ++i) {
            if (Index == 1)
                Txt(i).SetText(QString());
            Txt(i).SetEnabled(Index == 0);
        }
    });
}

// Selects the whole text, so that typing replaces it, and marks the active box with white on blue.
// Txt_LostFocus undoes both.
void F_CAMBIARFP::Txt_GotFocus(int Index)
{
    vb::IgnoreErrors([&] {
        forms::TextBox& caja = Txt(Index);
        caja.SetSelStart(0);
        caja.SetSelLength(int(caja.Text().size()));
        caja.SetBackColor(kAzul);
        caja.SetForeColor(kBlanco);
    });
}

void F_CAMBIARFP::Txt_LostFocus(int Index)
{
    vb::IgnoreErrors([&] {
        forms::TextBox& caja = Txt(Index);
        caja.SetSelStart(0);
        caja.SetSelLength(0);
        caja.SetBackColor(kBlanco);
        caja.SetForeColor(kNegro);
    });
}

// Lets through the digits, backspace (8) and tab (9), and cancels any other key by setting its
// code to 0: "7" arrives as 55 and passes, "A" arrives as 65 and becomes 0.
void F_CAMBIARFP::Txt_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digito && KeyAscii != 8 && KeyAscii != 9)
        KeyAscii = 0;
}

// Index 0 accepts, the other button cancels. Accepting copies the boxes to the fields first,
// because the validation reads the fields and not the boxes.
void F_CAMBIARFP::cmd_Click(int Index)
{
    // Events still waiting are handled before the boxes are read.
    vb::IgnoreErrors([] { forms::DoEvents(); });
    const vb::ErrorHandler titulo("Clik Botón");
    if (Index == 0) {
        bool cerrar = true;
        vb::Trap(Comp(), titulo, [&] {
            // Set ahead of the check, so it stays true while a rejected account is being
            // corrected; cancelling or closing through the frame clears it again.
            booAceptar = true;
            PAN_MEM();
            // A payment letter has no account to check, so only direct debit can hold the window
            // open.
            if (Opt(0).Value() && !booValidarDatosBancarios())
                cerrar = false;
        });
        if (cerrar)
            Unload();
    } else {
        booAceptar = false;
        Unload();
    }
}

// Copies the controls to the fields. For a payment letter the account fields are emptied, so the
// caller never receives that method together with an old account.
void F_CAMBIARFP::PAN_MEM()
{
    vb::Trap(Comp(), "PAN_MEM", [&] {
        if (Opt(0).Value()) {
            strCuenta = vb::Trim(Txt(3).Text());
            strDC = vb::Trim(Txt(2).Text());
            strSucursal = vb::Trim(Txt(1).Text());
            strEntidad = vb::Trim(Txt(0).Text());
            booDomiciliacion = true;
        } else {
            strCuenta.clear();
            strDC.clear();
            strSucursal.clear();
            strEntidad.clear();
            booDomiciliacion = false;
        }
    });
}

// Copies the fields to the boxes, the reverse of PAN_MEM; the method itself is not handled here
// but by the option set in Form_Load.
void F_CAMBIARFP::MEM_PAN()
{
    vb::Trap(Comp(), "MEM_PAN", [&] {
        Txt(0).SetText(strEntidad);
        Txt(1).SetText(strSucursal);
        Txt(2).SetText(strDC);
        Txt(3).SetText(strCuenta);
    });
}

// Checks the account that PAN_MEM has just stored, so it must run after it. A refusal is reported
// to the user here, and the false result tells cmd_Click to leave the window open.
bool F_CAMBIARFP::booValidarDatosBancarios()
{
    return vb::Trap(Comp(), "Validar Datos Bancarios", false, [&]() -> bool {
        DKLIB_VAL7::clsValBanco validador;
        validador.strCuenta(strCuenta);
        validador.strDC(strDC);
        validador.strSucursal(strSucursal);
        validador.strEntidad(strEntidad);
        if (validador.booValidar())
            return true;
        vb::MsgBox(strIdioma() == QLatin1String("C") ? QStringLiteral("Datos Bancarios Incorrectos")
                                                     : QStringLiteral("Banku-Datuak oker daude"),
                   vb::vbExclamation, QStringLiteral("Ostelmark"));
        return false;
    });
}

} // namespace DKLIB_DEZI_Formularios
