/*
 * Asks for the date, place, copies and printer of a printout and remembers all but the date in an
 * INI file. m_colParametros is the store between the screen, the INI file and the caller: loading
 * fills it and MostrarParametros shows it, while RecogerParametros reads the controls back. Accept
 * gathers, validates and writes the options before it raises booAceptarPulsado and closes.
 * strIdioma and booAdministracion are read while loading, so they have to be set before that.
 */
#include "DKDOC/Formularios/F_IMPRESORA.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"
#include "DKLIB_VAL7/clsValFecha.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;

// The handlers rely on the txt indices: 0 place, 1 copies for the interested party, 2 copies for
// the administration, 3 date. The date comes first in the tab order despite its index.
// cboImpresoras has index -1 because it is not part of an array, and its accessor passes no index.
constexpr forms::ControlDef kControlesImpresoraDoc[] = {
    {"fra", 0, Frame, {}, {0, 0, 4635, 1485}},
    {"lbl", 3, Label, {"fra", 0}, {300, 255, 855, 195}, {{"Caption", "Fecha_"}}},
    {"txt", 3, TextBox, {"fra", 0}, {270, 450, 930, 240}, {{"MaxLength", 10}, {"TabIndex", 0}}},
    {"lbl", 0, Label, {"fra", 0}, {1290, 255, 1005, 195}, {{"Caption", "Localidad_"}}},
    {"txt", 0, TextBox, {"fra", 0}, {1260, 450, 2745, 240}, {{"MaxLength", 20}, {"TabIndex", 1}}},
    {"lbl", 1, Label, {"fra", 0}, {915, 870, 1845, 195}, {{"Caption", "Copias interesado_"}}},
    {"txt", 1, TextBox, {"fra", 0}, {2550, 810, 630, 240}, {{"MaxLength", 2}, {"TabIndex", 2}}},
    {"lbl", 2, Label, {"fra", 0}, {915, 1140, 1935, 195}, {{"Caption", "Copias administración_"}}},
    {"txt", 2, TextBox, {"fra", 0}, {2550, 1095, 645, 240}, {{"MaxLength", 2}, {"TabIndex", 3}}},
    {"cboImpresoras", -1, ComboBox, {}, {120, 1695, 2175, 285}, {{"Style", 2}, {"TabIndex", 4}}},
    {"cmd", 0, CommandButton, {}, {2340, 1635, 1095, 375}, {{"Caption", "&Aceptar_"}, {"TabIndex", 5}}},
    {"cmd", 1, CommandButton, {}, {3465, 1635, 1095, 375}, {{"Caption", "&Cancelar_"}, {"TabIndex", 6}}},
};

// Loading and accepting use the same folder, file and section, so the options written on Accept
// are the ones the next load reads.
const QString kCarpetaINI = QStringLiteral("($WINDIR)");
const QString kFicheroINI = QStringLiteral("TZK.INI");
const QString kSeccionINI = QStringLiteral("OPCIONES IMPRESION");

// Option key, INI key and default of the remembered options.
struct OpcionRecordada {
    const char* parametro;
    const char* clave;
    const char* defecto;
};
// One list drives both the reading in Form_Load and the writing in cmd_Click, so an option added
// here is handled both ways. Its key must also be added in the constructor, or strValorParametro
// refuses it. FEC is absent because the date starts as today's on each load.
constexpr OpcionRecordada kOpcionesRecordadas[] = {
    {"LOC", "Localidad", ""}, {"INT", "Interesado", "1"}, {"ADM", "Administracion", "1"}, {"IMP", "Impresora", ""}};

constexpr int kDelete = 0x2E; // vbKeyDelete

// This choice sets the date layout in three places that must agree: the initial date, the slashes
// put in while typing and the format validated. Any code other than "E" means day first.
bool euskera(const QString& idioma)
{
    return idioma == QLatin1String("E");
}

// A copy count as the option holds it: the number at the start of the text, "0" when none.
QString numeroCopias(const QString& texto)
{
    // "2x" gives "2" and an empty box gives "0", so the store holds a plain number whatever was
    // typed.
    return vb::CStr(qint64(vb::Val(texto)));
}

} // namespace

const forms::ControlTable F_IMPRESORA::Controles = kControlesImpresoraDoc;
DEKOR_REGISTER_WINDOW(F_IMPRESORA);

F_IMPRESORA::F_IMPRESORA() : Form(QStringLiteral("F_IMPRESORA"))
{
    SetCaption(QStringLiteral("Opciones de impresión_"));
    SetClientSize(4650, 2085);
    SetStartUpPosition(forms::vbStartUpOwner);
    // Lets the form see keys before the focused control, which Form_KeyPress needs to turn Enter
    // into Tab.
    SetKeyPreview(true);
    Build(Controles);
    // The five keys are created here because strValorParametro replaces values but does not add
    // keys.
    for (const char* clave : {"LOC", "FEC", "IMP"})
        m_colParametros.Add(QString(), QString::fromLatin1(clave));
    m_colParametros.Add(QStringLiteral("1"), QStringLiteral("INT"));
    m_colParametros.Add(QStringLiteral("1"), QStringLiteral("ADM"));
    On("cmd_Click", &F_IMPRESORA::cmd_Click);
    On("txt_GotFocus", &F_IMPRESORA::txt_GotFocus);
    On("txt_LostFocus", &F_IMPRESORA::txt_LostFocus);
    On("txt_KeyPress", &F_IMPRESORA::txt_KeyPress);
    On("txt_KeyDown", &F_IMPRESORA::txt_KeyDown);
    On("txt_Change", &F_IMPRESORA::txt_Change);
}

forms::Frame& F_IMPRESORA::fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("fra"), Index);
}
forms::Label& F_IMPRESORA::lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lbl"), Index);
}
forms::TextBox& F_IMPRESORA::txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txt"), Index);
}
forms::ComboBox& F_IMPRESORA::cboImpresoras() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboImpresoras"));
}
forms::CommandButton& F_IMPRESORA::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Reads an option. An unknown key shows a box and gives an empty text instead of raising an error.
QString F_IMPRESORA::strValorParametro(const QString& p_strParametro) const
{
    if (!m_colParametros.Contains(p_strParametro)) {
        DKDOC::VARGLOBAL::Componente().MsgBox(QStringLiteral("No existe la clave: ") + p_strParametro,
                                              vb::vbExclamation, QStringLiteral("Get Parametros"));
        return QString();
    }
    return m_colParametros.ItemText(p_strParametro);
}

// Writes an option. A key not created in the constructor is reported and the value is dropped, so
// a mistyped key cannot add an entry.
void F_IMPRESORA::strValorParametro(const QString& p_strParametro, const QString& p_strValor)
{
    if (!m_colParametros.Contains(p_strParametro)) {
        DKDOC::VARGLOBAL::Componente().MsgBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro +
                                                  QStringLiteral(" incorrecta"),
                                              vb::vbExclamation, QStringLiteral("Let Parametro"));
        return;
    }
    m_colParametros.SetItem(p_strParametro, p_strValor);
}

// Without a message manager this raises an error. Its callers here run it inside a trap, so the
// error ends that step and not the whole window.
QString F_IMPRESORA::strMensaje(int p_lngCodigo) const
{
    const auto& mensajes = DKDOC::VARGLOBAL::Instance().objGestorMensajes;
    if (!mensajes)
        vb::Raise(vb::errObjectNotSet);
    return mensajes->strMensaje(QStringLiteral("PAN"), p_lngCodigo, strIdioma);
}

// Each step is trapped separately, so a failed caption does not keep the printers or options from
// loading. The order matters: the printer list must exist, and the date and remembered options
// must be in the store, before the last step shows them.
void F_IMPRESORA::Form_Load()
{
    const vb::ErrorHandler titulo("Form_Load");
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKDOC::VARGLOBAL::Componente(), titulo, cuerpo); };
    // Cleared first, so a window closed without Accept reads as not accepted.
    booAceptarPulsado = false;
    // 1. Captions; the administration's copies only when asked.
    paso([&] {
        cmd(0).SetCaption(strMensaje(13));
        cmd(1).SetCaption(strMensaje(14));
        lbl(0).SetCaption(strMensaje(15));
        // The same box gets one of two labels, depending on whether the administration's box is
        // shown beside it.
        lbl(1).SetCaption(strMensaje(booAdministracion ? 16 : 17));
        lbl(2).SetCaption(strMensaje(18));
        lbl(3).SetCaption(strMensaje(19));
        lbl(2).SetVisible(booAdministracion);
        txt(2).SetVisible(booAdministracion);
    });
    // 2. Messages for later, and the window's caption.
    paso([&] {
        m_strFechaIncorrecta = strMensaje(21);
        m_strSinCopias = strMensaje(23);
        SetCaption(strMensaje(24));
    });
    // 3. Lengths.
    paso([&] {
        txt(0).SetMaxLength(20);
        txt(1).SetMaxLength(2);
        txt(2).SetMaxLength(2);
        txt(3).SetMaxLength(10);
    });
    // 4. The installed printers, the library's current one selected, then the PDF file when one can
    // be written: the only entry, and chosen, on a machine without printers. No entry: no Accept.
    paso([&] {
        cboImpresoras().Clear();
        // -1 marks that there is no PDF entry; cmd_Click tests for it.
        m_intEntradaPDF = -1;
        // Without printers there is no current one: nothing to select.
        QString actual;
        vb::IgnoreErrors([&] { actual = forms::CurrentPrinter().DeviceName(); });
        for (const QString& nombre : forms::InstalledPrinters()) {
            cboImpresoras().AddItem(nombre);
            // NewIndex is the position of the entry just added, so it selects this printer.
            if (nombre == actual)
                cboImpresoras().SetListIndex(cboImpresoras().NewIndex());
        }
        if (DKLIB_DEZI_Formularios::B_IMPRESION_PDF::booComponentePDFDisponible()) {
            cboImpresoras().AddItem(strMensaje(29));
            m_intEntradaPDF = cboImpresoras().NewIndex();
            // Index 0 means no printer was added before it. Otherwise the PDF entry is left
            // unselected here, though the remembered option may still choose it.
            if (m_intEntradaPDF == 0)
                cboImpresoras().SetListIndex(m_intEntradaPDF);
        }
        if (cboImpresoras().ListCount() == 0)
            cmd(0).SetEnabled(false);
    });
    // 5. Today's date in the language's layout.
    paso([&] {
        // In Qt's formats MM is the month and mm the minutes. The 7th of May 2024 gives 2024/05/07
        // for "E" and 07/05/2024 otherwise, both filling the box's 10 characters.
        strValorParametro(QStringLiteral("FEC"),
                          vb::Now().date().toString(euskera(strIdioma) ? QStringLiteral("yyyy/MM/dd")
                                                                       : QStringLiteral("dd/MM/yyyy")));
    });
    // 6. The remembered options.
    paso([&] {
        for (const OpcionRecordada& o : kOpcionesRecordadas)
            vb::IgnoreErrors([&] {
                // Errors are ignored option by option, so a failed read leaves the value the store
                // already had.
                strValorParametro(QString::fromLatin1(o.parametro),
                                  B_Utilidades_Comun::strLeerINI(kCarpetaINI, kFicheroINI, kSeccionINI,
                                                                 QString::fromLatin1(o.clave),
                                                                 QString::fromLatin1(o.defecto)));
            });
    });
    // 7.
    paso([&] { MostrarParametros(); });
}

// Copies the store to the controls, each one apart so that an error in one does not stop the rest.
void F_IMPRESORA::MostrarParametros()
{
    vb::IgnoreErrors([&] { txt(0).SetText(strValorParametro(QStringLiteral("LOC"))); });
    vb::IgnoreErrors([&] {
        const QString interesado = strValorParametro(QStringLiteral("INT"));
        // A value that is not a number leaves the box as it was.
        if (!vb::IsNumeric(QVariant(interesado)))
            return;
        // A count of 0 is shown as 1. The store itself is not changed here; it takes the 1 when
        // RecogerParametros next reads the box.
        txt(1).SetText(vb::Val(interesado) > 0 ? interesado : QStringLiteral("1"));
    });
    vb::IgnoreErrors([&] { txt(2).SetText(strValorParametro(QStringLiteral("ADM"))); });
    vb::IgnoreErrors([&] { txt(3).SetText(strValorParametro(QStringLiteral("FEC"))); });
    vb::IgnoreErrors([&] {
        const QString impresora = strValorParametro(QStringLiteral("IMP"));
        // With no remembered name, or one that is not in the list, the selection made while
        // loading stays. The PDF entry is remembered by its caption, so it is found again while
        // that text is the same.
        for (int i = 0; !impresora.isEmpty() && i < cboImpresoras().ListCount(); ++i)
            if (cboImpresoras().List(i) == impresora) {
                cboImpresoras().SetListIndex(i);
                break;
            }
    });
}

// Copies the controls to the store, the reverse of MostrarParametros. The administration's count
// is read even when its box is hidden, so the remembered value passes through and is written back.
void F_IMPRESORA::RecogerParametros()
{
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("LOC"), vb::Trim(vb::UCase(txt(0).Text()))); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("INT"), numeroCopias(txt(1).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("ADM"), numeroCopias(txt(2).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("FEC"), vb::Trim(txt(3).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("IMP"), cboImpresoras().Text()); });
}

void F_IMPRESORA::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii);
}

// Selects the whole text, so typing replaces it.
void F_IMPRESORA::txt_GotFocus(int Index)
{
    vb::IgnoreErrors([&] {
        txt(Index).SetSelStart(0);
        txt(Index).SetSelLength(int(txt(Index).Text().size()));
    });
}

void F_IMPRESORA::txt_LostFocus(int)
{
    // Gathering has to come first: showing first would overwrite what was just typed with the old
    // values. All fields are refreshed, whichever one lost the focus, so the place turns up
    // trimmed and the counts as plain numbers.
    RecogerParametros();
    MostrarParametros();
}

void F_IMPRESORA::txt_KeyPress(int Index, int& KeyAscii)
{
    // A typed slash is dropped, since txt_Change supplies it. Backspace empties the box because
    // erasing one character would not work: "12/" would shrink to "12", and txt_Change would add
    // the slash again.
    if (Index == 3) {
        // The date takes digits; Backspace empties it.
        if (KeyAscii == 8)
            vb::IgnoreErrors([&] { txt(3).SetText(QString()); });
        else if (KeyAscii < '0' || KeyAscii > '9')
            KeyAscii = 0;
        return;
    }
    // Letters become capitals as they are typed. The copy boxes accept letters here too;
    // numeroCopias reduces their text to a number.
    if (KeyAscii != 8)
        KeyAscii = int(QChar(char16_t(KeyAscii)).toUpper().unicode());
}

void F_IMPRESORA::txt_KeyDown(int Index, int& KeyCode, int)
{
    // Delete empties the date just as Backspace does, and is caught here because it arrives as a
    // key code; setting it to 0 cancels the key.
    if (Index == 3 && KeyCode == kDelete) {
        vb::IgnoreErrors([&] { txt(3).SetText(QString()); });
        KeyCode = 0;
    }
}

void F_IMPRESORA::txt_Change(int Index)
{
    if (Index != 3)
        return;
    vb::IgnoreErrors([&] {
        const int n = int(txt(3).Text().size());
        // Typing 07052024 gives "07/" at length 2 and "07/05/" at length 5. For "E", 20240507
        // gives "2024/" at length 4 and "2024/05/" at length 7.
        const bool barra = euskera(strIdioma) ? (n == 4 || n == 7) : (n == 2 || n == 5);
        if (!barra)
            return;
        // The new length is 3 or 6, or 5 or 8 for "E", none of which asks for a slash, so a Change
        // raised by this assignment adds nothing more.
        txt(3).SetText(txt(3).Text() + QLatin1Char('/'));
        // Puts the caret after the slash, ready for the next digit.
        txt(3).SetSelStart(n + 1);
    });
}

// Checks the store and not the control, so RecogerParametros must have run before. An error while
// checking counts as a missing value.
bool F_IMPRESORA::booDatoObligatorio(const QString& p_strParametro, forms::TextBox& p_Control)
{
    return vb::Trap(DKDOC::VARGLOBAL::Componente(), "Dato Obligatorio", false, [&]() -> bool {
        if (!strValorParametro(p_strParametro).isEmpty())
            return true;
        vb::MsgBox(strMensaje(26), vb::vbExclamation, Caption());
        p_Control.SetFocus();
        return false;
    });
}

// Stops at the first failure, shows its message and moves the focus to the box concerned. Place
// and date must be filled before the date's format and then the copies are checked.
bool F_IMPRESORA::booValidarDatos()
{
    if (!booDatoObligatorio(QStringLiteral("LOC"), txt(0)) || !booDatoObligatorio(QStringLiteral("FEC"), txt(3)))
        return false;
    const QString fecha = vb::Trim(txt(3).Text());
    DKLIB_VAL7::clsValFecha validador;
    validador.Formato(euskera(strIdioma) ? DKLIB_VAL7::tipffaaaammdd : DKLIB_VAL7::tipffDDMMAAAA);
    validador.strValor(fecha);
    if (!validador.booVal_Correcto()) {
        vb::MsgBox(m_strFechaIncorrecta, vb::vbExclamation, Caption());
        txt(3).SetFocus();
        return false;
    }
    strValorParametro(QStringLiteral("FEC"), fecha);
    // One copy of either kind is enough: counts of 1 and 0 pass, while 0 and 0 are refused.
    if (vb::Val(strValorParametro(QStringLiteral("INT"))) + vb::Val(strValorParametro(QStringLiteral("ADM"))) == 0) {
        vb::MsgBox(m_strSinCopias, vb::vbExclamation, Caption());
        txt(1).SetFocus();
        return false;
    }
    return true;
}

void F_IMPRESORA::cmd_Click(int Index)
{
    // Both results are cleared before anything can fail, so an earlier Accept cannot show through.
    booAceptarPulsado = false;
    booSalidaPDF = false;
    // Stays true for Cancel and for an error caught by the trap, which close the window as not
    // accepted. A failed validation or INI write sets it to false, so the user can correct the
    // data.
    bool cerrar = true;
    vb::Trap(DKDOC::VARGLOBAL::Componente(), "Cmd_click", [&] {
        if (Index != 0)
            return;
        RecogerParametros();
        if (!booValidarDatos()) {
            cerrar = false;
            return;
        }
        // The first write that fails has shown its box; the options are not accepted then.
        for (const OpcionRecordada& o : kOpcionesRecordadas)
            if (!B_Utilidades_Comun::EscribirINI(kCarpetaINI, kFicheroINI, kSeccionINI, QString::fromLatin1(o.clave),
                                                 strValorParametro(QString::fromLatin1(o.parametro)))) {
                cerrar = false;
                return;
            }
        // The first test is needed because a list with nothing selected also has index -1, which
        // would equal the mark for no PDF entry.
        booSalidaPDF = m_intEntradaPDF >= 0 && cboImpresoras().ListIndex() == m_intEntradaPDF;
        // Set last, once validation and every write have succeeded.
        booAceptarPulsado = true;
    });
    if (cerrar)
        Unload();
}

} // namespace DKDOC_Formularios
