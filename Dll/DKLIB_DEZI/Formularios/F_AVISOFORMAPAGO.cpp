/*
 * Shows how a declaration will be paid and lets the user accept, change or cancel. The caller
 * fills the public fields before showing the window; loading sets the texts in the manager's
 * language and then draws the payment data from those fields. A change runs the second window
 * modally, copies its result back into the same fields and redraws. Accepting hands the fields to
 * the manager's recorder, and the window closes as accepted only if the recorder reports success.
 * The caller learns the outcome from the public flags.
 */
#include "DKLIB_DEZI/Formularios/F_AVISOFORMAPAGO.h"

#include "DKLIB_DEZI/BankDataRecorder.h"
#include "DKLIB_DEZI/Formularios/F_CAMBIARFP.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyle>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// Label 2 (the account) and label 3 (the payment letter's note) are alternatives: MEM_PAN shows
// one and hides the other. The cmd indexes are the values that cmd_Click switches on: 0 accepts, 1
// changes the method, 2 cancels.
constexpr forms::ControlDef kControlesAviso[] = {
    {"Frame1", -1, Frame, {}, {0, 0, 6375, 1575}, {{"Caption", ""}}},
    {"Image1", -1, Image, {"Frame1"}, {120, 120, 480, 480}},
    {"Lbl", 0, Label, {"Frame1"}, {720, 120, 5535, 255}},
    {"Lbl", 1, Label, {"Frame1"}, {720, 480, 1935, 255}, {{"FontBold", true}}},
    {"Lbl", 2, Label, {"Frame1"}, {2700, 480, 3555, 255}, {{"Caption", "XXXX-YYYY-ZZ-NNNNNNNNNN"}, {"FontBold", true}}},
    {"Lbl", 3, Label, {"Frame1"}, {720, 840, 5535, 615}, {{"WordWrap", true}}},
    {"cmd", 1, CommandButton, {}, {120, 1680, 2535, 375}, {{"TabIndex", 1}}},
    {"cmd", 0, CommandButton, {}, {3600, 1680, 1275, 375}, {{"Default", true}, {"TabIndex", 0}}},
    {"cmd", 2, CommandButton, {}, {4980, 1680, 1275, 375}, {{"Cancel", true}, {"TabIndex", 2}}},
};

const vb::Componente& Comp()
{
    return DKLIB_DEZI::Componente();
}

} // namespace

const forms::ControlTable F_AVISOFORMAPAGO::Controles = kControlesAviso;
DEKOR_REGISTER_WINDOW(F_AVISOFORMAPAGO);

F_AVISOFORMAPAGO::F_AVISOFORMAPAGO() : Form(QStringLiteral("F_AVISOFORMAPAGO"))
{
    SetClientSize(6375, 2175);
    Build(Controles);
    On("cmd_Click", &F_AVISOFORMAPAGO::cmd_Click);
    // Flat frame and icon are decoration only, so an error here does not prevent the window from
    // being built.
    vb::IgnoreErrors([&] {
        if (auto* marco = qobject_cast<QGroupBox*>(Frame1().Widget()))
            marco->setFlat(true);
        Image1().SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    });
}

F_AVISOFORMAPAGO::~F_AVISOFORMAPAGO()
{
    objGesPresentacion = nullptr;
}

forms::Frame& F_AVISOFORMAPAGO::Frame1() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Frame1"));
}
forms::Image& F_AVISOFORMAPAGO::Image1() const
{
    return CtlAs<forms::Image>(QStringLiteral("Image1"));
}
forms::Label& F_AVISOFORMAPAGO::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::CommandButton& F_AVISOFORMAPAGO::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

QString F_AVISOFORMAPAGO::strIdioma() const
{
    return objGesPresentacion ? objGesPresentacion->strIdioma : QStringLiteral("C");
}

// Texts, button state and payment data are set in separate traps, so a failure in one step still
// lets the later ones run.
void F_AVISOFORMAPAGO::Form_Load()
{
    const vb::ErrorHandler titulo("Form Load");
    const bool cas = strIdioma() == QLatin1String("C");
    auto texto = [&](const char* c, const char* e) { return QString::fromUtf8(cas ? c : e); };
    vb::Trap(Comp(), titulo, [&] {
        SetCaption(texto("Forma de Pago", "Ordainketa Mota"));
        cmd(0).SetCaption(texto("&Aceptar", "&Onartu"));
        cmd(1).SetCaption(texto("Cambiar &Forma de Pago", "&Aldatu Ordainketa Mota"));
        cmd(2).SetCaption(forms::CancelButtonCaption(!cas));
        Lbl(0).SetCaption(texto("La Declaración será tramitada con la siguiente forma de pago",
                                "Aitorpena ordainbide honen bidez bideratuko dute"));
    });
    // The window object lives on between showings: the change button starts each one as designed.
    vb::Trap(Comp(), titulo, [&] { cmd(1).SetEnabled(!booNoCambiarFP); });
    MEM_PAN();
}

// Draws the payment method from the fields. It runs at load and again after an accepted change, so
// each branch sets the visibility of both alternative labels and undoes what the other branch
// left.
void F_AVISOFORMAPAGO::MEM_PAN()
{
    const bool cas = strIdioma() == QLatin1String("C");
    auto texto = [&](const char* c, const char* e) { return QString::fromUtf8(cas ? c : e); };
    vb::Trap(Comp(), "MEM_PAN", [&] {
        if (booDomiciliacion) {
            Lbl(1).SetCaption(texto("Domiciliación", "Banku Helbideraketa"));
            // Parts "1234", "5678", "90" and "0123456789" give "1234-5678-90-0123456789". The join
            // keeps empty parts, so four empty fields show as "---".
            Lbl(2).SetCaption(
                QStringList{vb::Trim(strEntidad), vb::Trim(strSucursal), vb::Trim(strDC), vb::Trim(strCuenta)}.join(
                    QLatin1Char('-')));
            Lbl(3).SetVisible(false);
            Lbl(2).SetVisible(true);
        } else {
            Lbl(1).SetCaption(texto("Carta de Pago", "Ordain gutuna"));
            Lbl(3).SetCaption(
                texto("NOTA: Las declaraciones con carta de pago no podrán ser anuladas una vez transmitidas",
                      "OHARRA: Ordainketa-gutuna duten aitorpenak ezin izango dituzte ezereztu igorri ostean"));
            Lbl(2).SetVisible(false);
            Lbl(3).SetVisible(true);
        }
    });
}

void F_AVISOFORMAPAGO::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // Closing through the frame is a Cancelar.
    if (UnloadMode == forms::vbFormControlMenu)
        booAceptar = false;
}

// Passes the payment data and the declaration's keys to the recorder and returns its verdict.
// Without a manager or a recorder it returns false, which cmd_Click treats exactly like a failed
// save.
bool F_AVISOFORMAPAGO::booGrabarDatosBancarios()
{
    // The local shared pointer keeps the recorder alive until the call ends, even if the manager
    // lets go of it meanwhile.
    const std::shared_ptr<DKLIB_DEZI::BankDataRecorder> grabador =
        objGesPresentacion ? objGesPresentacion->objGrabDatosBanco : nullptr;
    if (!grabador)
        return false;
    grabador->strNif(strNif);
    grabador->strCuenta(strCuenta);
    grabador->strDC(strDC);
    grabador->strEntidad(strEntidad);
    grabador->strSucursal(strSucursal);
    grabador->strIdioma(strIdioma());
    grabador->lngEjercicio(lngEjercicio);
    grabador->strPeriodo(strPeriodo);
    grabador->lngContador(lngContador);
    grabador->strModelo(strModelo);
    // The store comes last because it works with the values handed over by the setters above.
    return grabador->booMEM_BAS();
}

// Handles the three buttons. The flag is cleared first, so each path that does not reach a
// successful save leaves the notice unaccepted.
void F_AVISOFORMAPAGO::cmd_Click(int Index)
{
    const vb::ErrorHandler titulo("cmd_Click");
    booAceptar = false;
    switch (Index) {
    case 0: {
        // Accepted only once the recorder has stored the data; otherwise the user is told and the
        // notice stays open.
        bool grabado = false;
        // If the save raises an error, grabado keeps its initial false and the user gets the same
        // message as for a refusal.
        vb::Trap(Comp(), titulo, [&] { grabado = booGrabarDatosBancarios(); });
        if (!grabado) {
            Comp().MsgBox(strIdioma() == QLatin1String("C")
                              ? QStringLiteral("No se han podido guardar los datos bancarios.")
                              : QStringLiteral("Ezin izan dira banku-datuak gorde."),
                          vb::vbCritical, QStringLiteral("cmd_Click"));
            return;
        }
        // Set before Unload, which may run Form_QueryUnload; that handler clears the flag only for
        // a close through the frame, so the acceptance survives.
        booAceptar = true;
        Unload();
        break;
    }
    case 1:
        vb::Trap(Comp(), titulo, [&] {
            // A new change window is made for each click and seeded with the current values, so it
            // opens on what the notice shows.
            F_CAMBIARFP cambio;
            cambio.booDomiciliacion = booDomiciliacion;
            cambio.strCuenta = strCuenta;
            cambio.strEntidad = strEntidad;
            cambio.strDC = strDC;
            cambio.strSucursal = strSucursal;
            cambio.strNif = strNif;
            cambio.lngEjercicio = lngEjercicio;
            cambio.strPeriodo = strPeriodo;
            cambio.lngContador = lngContador;
            cambio.strModelo = strModelo;
            cambio.objGesPresentacion = objGesPresentacion;
            // The modal call returns only when the window has closed, which is why its fields can
            // be read straight after it.
            cambio.Show(forms::vbModal);
            // The flag must be tested before copying: after a rejected account followed by a
            // cancel, the change window's fields hold the rejected digits. Only the account parts
            // and the method come back; the declaration's keys were merely lent.
            if (cambio.booAceptar) {
                booModificado = true;
                strCuenta = cambio.strCuenta;
                strEntidad = cambio.strEntidad;
                strSucursal = cambio.strSucursal;
                strDC = cambio.strDC;
                booDomiciliacion = cambio.booDomiciliacion;
                // Redraws the notice with the new method. Nothing has been stored yet; that waits
                // for the accept button.
                MEM_PAN();
            }
        });
        break;
    // Cancel, index 2, ends here with the flag already cleared at the top.
    default:
        Unload();
        break;
    }
}

} // namespace DKLIB_DEZI_Formularios
