/*
 * Runs the print options window around a store of named texts. Form_Load restores the design, fits
 * it to the mode and the caller's switches, and has MostrarParametros copy the store into the
 * controls; RecogerParametros copies the controls back. CambiarSalida keeps the controls of the
 * two outputs in step with the chosen option. Accept collects, validates and saves in that order,
 * because the checks read the store as well as the controls. Refusals are picked by position from
 * a message list that is refilled in the current language at each load.
 */
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/Formularios/DialogFrame.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "DKLIB_VAL7/clsValFecha.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <cmath>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// Blue is the high byte and red the low one; read in the web's red-green-blue order the same
// number would be a light cyan.
constexpr qint64 kAmarilloClaro = 0xC0FFFF; // red 255, green 255, blue 192
// The client size before any mode is applied. The constructor and RestaurarDiseno share it, and
// Form_Load shrinks or grows the window from it.
constexpr int kAnchoDiseno = 5130;
constexpr int kAltoDiseno = 3870;

// Each entry gives name, index (-1 for a control addressed by name alone), kind, parent, place and
// size, and start properties. A child's place is relative to its parent frame. Frames 0 and 1
// cover the same area, so only one is shown per mode. Frames 2, 3 and 6 start at 3870, exactly the
// design height, and so stay below the visible area until Form_Load makes the window taller.
constexpr forms::ControlDef kControlesImpresora[] = {
    {"Fra", 0, Frame, {}, {0, 0, 5115, 1545}},
    {"Lbl", 3, Label, {"Fra", 0}, {300, 255, 900, 195}},
    {"Txt", 3, TextBox, {"Fra", 0}, {270, 450, 1050, 240}, {{"MaxLength", 10}, {"TabIndex", 0}}},
    {"Lbl", 0, Label, {"Fra", 0}, {1410, 255, 2580, 195}},
    {"Txt", 0, TextBox, {"Fra", 0}, {1380, 450, 2625, 240}, {{"MaxLength", 20}, {"TabIndex", 1}}},
    {"Lbl", 1, Label, {"Fra", 0}, {300, 870, 2175, 195}},
    {"Txt", 1, TextBox, {"Fra", 0}, {2550, 810, 630, 240}, {{"MaxLength", 2}, {"TabIndex", 2}}},
    {"Lbl", 2, Label, {"Fra", 0}, {300, 1140, 2175, 195}},
    {"Txt", 2, TextBox, {"Fra", 0}, {2550, 1095, 645, 240}, {{"MaxLength", 2}, {"TabIndex", 3}}},
    {"Fra", 1, Frame, {}, {0, -15, 5115, 1545}},
    {"Lbl", 5, Label, {"Fra", 1}, {135, 285, 4560, 195}},
    {"txtFichero",
     -1,
     TextBox,
     {"Fra", 1},
     {150, 495, 4560, 285},
     {{"Locked", true}, {"BackColor", kAmarilloClaro}, {"TabIndex", 4}}},
    {"LblInternet", -1, Label, {"Fra", 1}, {135, 1080, 4845, 405}},
    {"Fra", 7, Frame, {}, {0, 1540, 5115, 1815}},
    {"optOpcionImp", 0, OptionButton, {"Fra", 7}, {240, 90, 2100, 255}},
    {"cboImpresoras", -1, ComboBox, {"Fra", 7}, {2400, 60, 2535, 315}, {{"Style", 2}, {"BackColor", 0xFFFFFF}}},
    {"Fra", 5, Frame, {"Fra", 7}, {0, 390, 4875, 405}, {{"BorderStyle", 0}}},
    {"ChkPreVi", 0, CheckBox, {"Fra", 5}, {480, 0, 4395, 405}},
    {"optOpcionImp", 1, OptionButton, {"Fra", 7}, {240, 810, 2535, 285}},
    {"txtFicPDF", -1, TextBox, {"Fra", 7}, {480, 1170, 4560, 285}, {{"Locked", true}, {"BackColor", kAmarilloClaro}}},
    {"chkPDF", -1, CheckBox, {"Fra", 7}, {480, 1530, 3825, 195}},
    {"cmd", 0, CommandButton, {}, {2790, 3400, 1095, 375}, {{"Default", true}, {"TabIndex", 5}}},
    {"cmd", 1, CommandButton, {}, {3915, 3400, 1095, 375}, {{"Cancel", true}, {"TabIndex", 6}}},
    {"Fra", 2, Frame, {}, {0, 3870, 5115, 390}},
    {"chk", 0, CheckBox, {"Fra", 2}, {480, 75, 1815, 255}},
    {"chk", 1, CheckBox, {"Fra", 2}, {2400, 75, 2535, 255}},
    {"Fra", 3, Frame, {}, {0, 3870, 5115, 390}},
    {"chk", 3, CheckBox, {"Fra", 3}, {480, 75, 1815, 255}},
    {"chk", 2, CheckBox, {"Fra", 3}, {2400, 75, 2535, 255}},
    {"Fra", 6, Frame, {}, {0, 3870, 5145, 390}},
    {"chk", 4, CheckBox, {"Fra", 6}, {480, 75, 3825, 255}},
};

// The order is fixed by the callers: Aviso takes a position counted from 1, so Aviso(3) shows the
// entry at array index 2, the one about the copies. A new message goes at the end of both language
// tables, and the loop in Form_Load that copies five of them has to grow with it.
const char* const kMensajesCas[] = {
    "Fecha incorrecta",
    "El fichero ya existe ¿Desea sobreescribirlo?",
    "El número de copias no puede ser 0",
    "Debe seleccionar una impresora",
    "No se encuentra la carpeta donde de generan los ficheros con los impresos",
};
// Entry by entry the counterpart of kMensajesCas; a different order here would show the wrong
// message in Basque only.
const char* const kMensajesEus[] = {
    "Data oker dago",
    "Izen bereko fitxategia dago. Haren gainean idatzi nahi duzu?",
    "0 aldaki inprimatzeko eskatu duzu",
    "Inprimagailu bat hautatu behar duzu",
    "Ez da aurkitu fitxategiak inprimakiekin sortzen diren karpeta",
};

// The literals hold accented letters in UTF-8, which a Latin-1 conversion would split into two
// characters each.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A copy count as the parameter holds it: the leading number of the text, written as a number.
QString Numero(const QString& texto)
{
    return vb::CStr(vb::Val(texto));
}

} // namespace

const forms::ControlTable F_IMPRESORA::Controles = kControlesImpresora;
DEKOR_REGISTER_WINDOW(F_IMPRESORA);

// Handlers are bound by a text of control name and event, so renaming a control in the table means
// changing its text here too. Form_Load and Form_KeyPress need no binding, being overrides of the
// base form.
F_IMPRESORA::F_IMPRESORA() : Form(QStringLiteral("F_IMPRESORA")), colMensajes(vb::Collection::New())
{
    SetClientSize(kAnchoDiseno, kAltoDiseno);
    Build(Controles);
    On("cmd_Click", &F_IMPRESORA::cmd_Click);
    On("chk_Click", &F_IMPRESORA::chk_Click);
    On("optOpcionImp_Click", &F_IMPRESORA::optOpcionImp_Click);
    On("Txt_KeyPress", &F_IMPRESORA::Txt_KeyPress);
    On("Txt_GotFocus", &F_IMPRESORA::Txt_GotFocus);
    On("Txt_LostFocus", &F_IMPRESORA::Txt_LostFocus);
    On("txtFichero_GotFocus", &F_IMPRESORA::txtFichero_GotFocus);
    // Enter chooses the default button, Accept (on a focused button, that button); an Enter that no
    // button takes reaches the key preview, which turns it into Tab.
    SetKeyPreview(true);
    m_booPDFDisponible = B_IMPRESION_PDF::booComponentePDFDisponible();
}

// This and the following accessors look the control up by name and index on each call, so the
// names must stay as kControlesImpresora spells them.
forms::Frame& F_IMPRESORA::Fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"), Index);
}
forms::Label& F_IMPRESORA::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::TextBox& F_IMPRESORA::Txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("Txt"), Index);
}
forms::TextBox& F_IMPRESORA::txtFichero() const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtFichero"));
}
forms::TextBox& F_IMPRESORA::txtFicPDF() const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtFicPDF"));
}
forms::ComboBox& F_IMPRESORA::cboImpresoras() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboImpresoras"));
}
forms::OptionButton& F_IMPRESORA::optOpcionImp(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("optOpcionImp"), Index);
}
forms::CheckBox& F_IMPRESORA::chk(int Index) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"), Index);
}
forms::CheckBox& F_IMPRESORA::ChkPreVi(int Index) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("ChkPreVi"), Index);
}
forms::CheckBox& F_IMPRESORA::chkPDF() const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chkPDF"));
}
forms::CommandButton& F_IMPRESORA::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

QString F_IMPRESORA::strValorParametro(const QString& p_strParametro) const
{
    return m_colParametros.strValorParametro(p_strParametro);
}

void F_IMPRESORA::strValorParametro(const QString& p_strParametro, const QString& p_strValor)
{
    m_colParametros.strValorParametro(p_strParametro, p_strValor);
}

// Each showing starts from the design, as a window loaded afresh: places, sizes, visibility, ticks.
void F_IMPRESORA::RestaurarDiseno()
{
    // Form_Load moves controls and resizes the window relative to where they stand. Without this
    // return to the design, a second showing without preview would push everything up by another
    // 405.
    SetClientSize(kAnchoDiseno, kAltoDiseno);
    for (const forms::ControlDef& d : Controles) {
        forms::Control& c = Ctl(QString::fromLatin1(d.name), d.index);
        // An entry whose control is not a WidgetControl gives a null pointer here and is passed
        // over.
        if (auto* w = dynamic_cast<forms::WidgetControl*>(&c)) {
            w->Move(d.rect.Left, d.rect.Top, d.rect.Width, d.rect.Height);
            // Everything becomes visible and enabled, so the later steps of Form_Load need only
            // hide or disable what the mode excludes.
            w->SetVisible(true);
            w->SetEnabled(true);
        }
    }
    for (int i = 0; i <= 4; ++i)
        chk(i).SetValue(0);
    ChkPreVi(0).SetValue(0);
    chkPDF().SetValue(0);
    // With both options off no output is chosen yet; MostrarParametros picks one at the end of the
    // load.
    optOpcionImp(0).SetValue(false);
    optOpcionImp(1).SetValue(false);
}

// The steps build on each other: the design comes back first, visibility is settled before the
// height is added up, printers and PDF are checked before an output is chosen, and the store is
// shown last. Each step is a Trap call of its own, so an error is handled for that step alone. The
// caller must set strIdioma and the switches before showing, as they are read here.
void F_IMPRESORA::Form_Load()
{
    const vb::ErrorHandler titulo("Form_Load");
    auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_DEZI::Componente(), titulo, cuerpo); };
    booAceptarPulsado = false;
    paso([&] { RestaurarDiseno(); });
    const bool cas = strIdioma == QLatin1String("C");
    auto texto = [&](const char* c, const char* e) { return u(cas ? c : e); };
    // 1. Texts.
    paso([&] {
        cmd(0).SetCaption(texto("&Aceptar", "&Onartu"));
        cmd(1).SetCaption(forms::CancelButtonCaption(!cas));
        Lbl(0).SetCaption(texto("Localidad", "Herria"));
        // With booAdministracion the copies are split between two boxes and this one counts the
        // interested party's; without it the second box is hidden and this one carries the plain
        // copy count.
        Lbl(1).SetCaption(booAdministracion ? texto("Copias Interesado", "Interesatuaren Kopiak")
                                            : texto("Número de copias", "Aldakien Kopurua"));
        Lbl(2).SetCaption(texto("Copias Administración", "Administrazioaren Kopiak"));
        Lbl(3).SetCaption(texto("Fecha", "Data"));
        Lbl(5).SetCaption(texto("Fichero Internet", "Interneteko Fitxategia"));
        CtlAs<forms::Label>(QStringLiteral("LblInternet"))
            .SetCaption(texto("Impresión de la Hoja Informativa de las presentaciones telemáticas",
                              "Aurkezpen telematikoen informazio orriaren inprimaketa"));
        chk(0).SetCaption(texto("Solicitud de Aplazamiento", "Gerorapen eskabidea"));
        chk(1).SetCaption(texto("Reconocimiento de Deuda", "Zorraren aintzatespena"));
        chk(2).SetCaption(texto("Sustitutiva", "Ordezkoa"));
        chk(3).SetCaption(texto("Complementaria", "Osagarria"));
        chk(4).SetCaption(texto("Imprimir Hojas Internas", "Inprimatu barne orriak"));
        ChkPreVi(0).SetCaption(booImpresion
                                   ? texto("Previsualizar antes de imprimir (sólo ejemplar de Administración)",
                                           "Inprimatu aurretik aurreikusia (Bakarrik Administrazio Alea)")
                                   : texto("Previsualizar antes de imprimir", "Inprimatu aurretik aurreikusia"));
        optOpcionImp(0).SetCaption(texto("Utilizar una impresora", "Erabili inprimagailu bat"));
        optOpcionImp(1).SetCaption(texto("Generar un fichero PDF", "Sortu PDF fitxategi bat"));
        chkPDF().SetCaption(texto("Abrir el documento una vez generado", "Ireki agiria, hura sortu ondoren"));
        Lbl(2).SetVisible(booAdministracion);
        Txt(2).SetVisible(booAdministracion);
    });
    // 2. Messages.
    paso([&] {
        // The list outlives a showing. Without clearing, the new texts would be added from
        // position 6 on, and positions 1 to 5 would keep the language of the first load.
        colMensajes->Clear();
        for (int i = 0; i < 5; ++i)
            colMensajes->Add(u(cas ? kMensajesCas[i] : kMensajesEus[i]));
    });
    // 3. and 4. Lengths are the design's; the Internet frame takes the print frame's place.
    paso([&] { Fra(1).Move(Fra(0).Left(), Fra(0).Top()); });
    // 5.
    paso([&] {
        chk(0).SetValue(0);
        chk(1).SetValue(0);
    });
    // 6. Without the preview, what lies below it moves up by its height.
    paso([&] {
        Fra(5).SetVisible(booHabilPrevisualizacion);
        if (!booHabilPrevisualizacion) {
            // With the design values h is 405: the window goes from 3870 to 3465, frame 7 from
            // 1815 to 1410, the buttons from 3400 to 2995, and frames 2, 3 and 6 from 3870 to
            // 3465, again exactly the bottom edge. A control added below the preview box has to
            // join this list.
            const int h = Fra(5).Height();
            for (forms::WidgetControl* c : std::initializer_list<forms::WidgetControl*>{
                     &Fra(2), &Fra(3), &Fra(6), &cmd(0), &cmd(1), &optOpcionImp(1), &txtFicPDF(), &chkPDF()})
                c->SetTop(c->Top() - h);
            Fra(7).SetHeight(Fra(7).Height() - h);
            SetClientSize(ScaleWidth(), ScaleHeight() - h);
        }
    });
    // 7. The mode.
    paso([&] {
        // Makes room for an optional frame at the bottom, with a margin of 50: one frame of 390
        // takes a window of 3870 to 4310. It looks at the frame's visibility, so it must be called
        // after SetVisible.
        auto crecer = [&](forms::Frame& f) {
            if (f.Visible())
                SetClientSize(ScaleWidth(), ScaleHeight() + f.Height() + 50);
        };
        if (booImpresion) {
            Fra(0).SetVisible(true);
            Fra(1).SetVisible(false);
            Fra(2).SetVisible(booHabilDeudaAplaza);
            Fra(6).SetVisible(booHabilImpHojasInternas);
            Fra(3).SetVisible(booHabilCompleSustit);
            crecer(Fra(3));
            crecer(Fra(2));
            crecer(Fra(6));
            SetCaption(texto("Opciones de Impresión", "Inprimatzeko aukerak"));
        } else {
            Fra(2).SetVisible(false);
            Fra(3).SetVisible(false);
            Fra(0).SetVisible(false);
            Fra(1).SetVisible(true);
            SetCaption(texto("Obtener fichero para presentar por Internet",
                             "Eskuratu Interneten bidez aurkezteko Fitxategia"));
            Fra(6).SetVisible(booHabilImpHojasInternas);
            crecer(Fra(6));
        }
    });
    // The caption of the mode whole in the title bar.
    paso([&] { Comun_Formularios::WidenForCaption(*this); });
    // 8. Printers, the default one selected.
    paso([&] {
        // The combo keeps its entries between showings, so they are dropped before the printers
        // are listed again.
        cboImpresoras().Clear();
        const QString defecto = forms::DefaultPrinterName();
        for (const QString& nombre : forms::InstalledPrinters()) {
            cboImpresoras().AddItem(nombre);
            // The default is only a starting choice: MostrarParametros later applies the printer
            // text held under IMP.
            if (nombre == defecto)
                cboImpresoras().SetListIndex(cboImpresoras().NewIndex());
        }
    });
    // 9. No printer.
    paso([&] {
        if (cboImpresoras().ListCount() == 0) {
            optOpcionImp(0).SetValue(false);
            // Disabling this option does more than grey it: MostrarParametros reads its Enabled
            // state to decide that PDF must be the output.
            optOpcionImp(0).SetEnabled(false);
            ChkPreVi(0).SetValue(0);
            ChkPreVi(0).SetEnabled(false);
            cboImpresoras().SetEnabled(false);
        }
    });
    // 10. No PDF output.
    paso([&] {
        if (!m_booPDFDisponible) {
            optOpcionImp(1).SetEnabled(false);
            txtFicPDF().SetText(QString());
            chkPDF().SetEnabled(false);
        }
    });
    // 11. Accept waits for an output.
    paso([&] { cmd(0).SetEnabled(false); });
    // 12. to 14.
    paso([&] { strValorParametro(QStringLiteral("FEC"), vb::Now().date().toString(QStringLiteral("dd/MM/yyyy"))); });
    // The date has just been set to today's, replacing any FEC the caller stored. The remembered
    // options are read before MostrarParametros runs, or the window would not show them.
    paso([&] { m_colParametros.LeerOpcionesINI(); });
    paso([&] { MostrarParametros(); });
}

// Copies the store into the text boxes, the printer list and the output options. The chk boxes and
// ChkPreVi are not set from the store, so they start each load unticked and only travel the other
// way. The PDF box is not read from FICPDF either: CambiarSalida fills it from strFicPDF.
void F_IMPRESORA::MostrarParametros()
{
    vb::IgnoreErrors([&] { Txt(0).SetText(strValorParametro(QStringLiteral("LOC"))); });
    vb::IgnoreErrors([&] { Txt(1).SetText(strValorParametro(QStringLiteral("INT"))); });
    vb::IgnoreErrors([&] { Txt(2).SetText(strValorParametro(QStringLiteral("ADM"))); });
    vb::IgnoreErrors([&] { Txt(3).SetText(strValorParametro(QStringLiteral("FEC"))); });
    vb::IgnoreErrors([&] { txtFichero().SetText(strValorParametro(QStringLiteral("FIN"))); });
    vb::IgnoreErrors([&] { cboImpresoras().SetText(strValorParametro(QStringLiteral("IMP"))); });
    vb::IgnoreErrors([&] {
        if (m_booPDFDisponible) {
            // Without a printer the PDF is the only output: it is chosen, whatever was remembered.
            if (strValorParametro(QStringLiteral("OPCPDF")) == QLatin1String("X") || !optOpcionImp(0).Enabled())
                optOpcionImp(1).SetValue(true);
            else
                optOpcionImp(0).SetValue(true);
            // Called before the chkPDF tick is applied, because this call is what enables chkPDF
            // when PDF is chosen. It also enables Accept, which Form_Load had disabled.
            CambiarSalida();
            if (strValorParametro(QStringLiteral("ABRIRPDF")) == QLatin1String("S"))
                chkPDF().SetValue(1);
        } else {
            optOpcionImp(0).SetValue(true);
            CambiarSalida();
        }
    });
}

// Copies the controls into the store in normal form, so that later readers need no cleaning of
// their own. Each value is written under its own IgnoreErrors, one call per key. The texts for a
// ticked or unticked box differ from key to key, and whoever reads the store depends on them
// exactly.
void F_IMPRESORA::RecogerParametros()
{
    // Only the value 1 counts as ticked; any other gives the second text.
    auto marca = [](const forms::CheckBox& c, const char* si, const char* no) { return u(c.Value() == 1 ? si : no); };
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("LOC"), vb::Trim(vb::UCase(Txt(0).Text()))); });
    // The box may hold anything of two characters: "3 " is stored as "3", and an empty box or "AB"
    // as "0", which booValidarDatos can then judge as a number.
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("INT"), Numero(Txt(1).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("ADM"), Numero(Txt(2).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("FEC"), vb::Trim(Txt(3).Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("FIN"), vb::Trim(txtFichero().Text())); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("IMP"), cboImpresoras().Text()); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("APL"), marca(chk(0), "S", "N")); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("DEU"), marca(chk(1), "S", "N")); });
    // The indexes run against the order of the keys: COM comes from chk(3) and SUS from chk(2), as
    // their captions in Form_Load say.
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("COM"), marca(chk(3), "C", " ")); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("SUS"), marca(chk(2), "S", " ")); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("PREV"), marca(ChkPreVi(0), "X", " ")); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("HJS"), marca(chk(4), "X", " ")); });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("FICPDF"), vb::Trim(txtFicPDF().Text())); });
    vb::IgnoreErrors([&] {
        // Not chosen is a single space, not an empty text; MostrarParametros compares with "X"
        // alone.
        strValorParametro(QStringLiteral("OPCPDF"),
                          optOpcionImp(1).Value() ? QStringLiteral("X") : QStringLiteral(" "));
    });
    vb::IgnoreErrors([&] { strValorParametro(QStringLiteral("ABRIRPDF"), marca(chkPDF(), "S", "N")); });
}

// Fits the controls to the chosen output and leaves the other output's settings cleared or
// disabled. With neither option set it changes nothing, so Accept stays as it was. It can be
// called repeatedly: MostrarParametros runs it at load and after each edited box, besides the
// clicks on the options.
void F_IMPRESORA::CambiarSalida()
{
    const vb::ErrorHandler titulo(Caption());
    auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_DEZI::Componente(), titulo, cuerpo); };
    if (optOpcionImp(0).Value()) {
        paso([&] { cboImpresoras().SetEnabled(true); });
        paso([&] { ChkPreVi(0).SetEnabled(true); });
        // An empty box also means that the next RecogerParametros stores an empty FICPDF while a
        // printer is chosen.
        paso([&] { txtFicPDF().SetText(QString()); });
        paso([&] {
            chkPDF().SetValue(0);
            chkPDF().SetEnabled(false);
        });
        paso([&] { cmd(0).SetEnabled(true); });
    } else if (optOpcionImp(1).Value()) {
        // The name comes from strFicPDF each time, so switching to the printer and back brings it
        // again.
        paso([&] { txtFicPDF().SetText(strFicPDF); });
        paso([&] { chkPDF().SetEnabled(true); });
        paso([&] {
            // The tick is removed and not just disabled, since RecogerParametros reads the value
            // of a disabled box too and would store PREV as "X".
            ChkPreVi(0).SetValue(0);
            ChkPreVi(0).SetEnabled(false);
        });
        paso([&] { cboImpresoras().SetEnabled(false); });
        paso([&] { cmd(0).SetEnabled(true); });
    }
}

void F_IMPRESORA::optOpcionImp_Click(int Index)
{
    (void)Index;
    CambiarSalida();
}

// Makes the five boxes exclusive, yet lets all be empty, which option buttons would not. Ticking
// chk(1) while chk(0) is ticked clears chk(0), so DEU is stored as "S" and APL as "N".
void F_IMPRESORA::chk_Click(int Index)
{
    vb::IgnoreErrors([&] {
        // Unticking ends here. It also stops a chain of calls if clearing another box below raises
        // its click in turn.
        if (chk(Index).Value() != 1)
            return;
        for (int i = 0; i <= 4; ++i)
            if (i != Index && chk(i).Value() != 0)
                chk(i).SetValue(0);
    });
}

void F_IMPRESORA::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii);
}

// Turns each typed letter into its capital by changing the key code in place, 97 to 65 for an "a";
// backspace (8) passes untouched.
void F_IMPRESORA::Txt_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    if (KeyAscii != 8)
        KeyAscii = int(QChar(char16_t(KeyAscii)).toUpper().unicode());
}

// Selects the whole text, so that typing replaces the old value.
void F_IMPRESORA::Txt_GotFocus(int Index)
{
    vb::IgnoreErrors([&] {
        Txt(Index).SetSelStart(0);
        Txt(Index).SetSelLength(int(Txt(Index).Text().size()));
    });
}

// This box is locked, so the selection serves for copying the name, not for typing over it.
void F_IMPRESORA::txtFichero_GotFocus()
{
    vb::IgnoreErrors([&] {
        txtFichero().SetSelStart(0);
        txtFichero().SetSelLength(int(txtFichero().Text().size()));
    });
}

// Passes the entry through the store and back, so the user sees what will be used: " vitoria "
// becomes "VITORIA" and an emptied copies box shows 0. Collecting must come first, or the stored
// values would overwrite what was just typed.
void F_IMPRESORA::Txt_LostFocus(int Index)
{
    (void)Index;
    RecogerParametros();
    MostrarParametros();
}

// Positions count from 1; one outside the list gives an empty text, not an error.
QString F_IMPRESORA::strObtenerMensaje(int p_intPosicion) const
{
    return p_intPosicion >= 1 && p_intPosicion <= colMensajes->Count() ? colMensajes->ItemText(p_intPosicion)
                                                                       : QString();
}

// Returns the button pressed, which matters only for the overwrite question; the other calls
// ignore it.
int F_IMPRESORA::Aviso(int p_intPosicion, int p_intEstilo, const QString& p_strFichero)
{
    QString texto = strObtenerMensaje(p_intPosicion);
    if (!p_strFichero.isEmpty())
        texto += QStringLiteral("\r\n\r\n") + p_strFichero;
    return vb::MsgBox(texto, p_intEstilo, Caption());
}

// Tests the stored value, not the control, which serves only to receive the focus.
// RecogerParametros must have run before, and since it trims these texts, a box of blanks counts
// as missing.
bool F_IMPRESORA::booDatoObligatorio(const QString& p_strParametro, forms::TextBox& p_Control)
{
    return vb::Trap(DKLIB_DEZI::Componente(), "Dato Obligatorio", false, [&]() -> bool {
        if (!strValorParametro(p_strParametro).isEmpty())
            return true;
        vb::MsgBox(strIdioma == QLatin1String("C") ? QStringLiteral("Falta dato obligatorio")
                                                   : QStringLiteral("Nahitezko datuak falta dira"),
                   vb::vbExclamation, Caption());
        p_Control.SetFocus();
        return false;
    });
}

// Checks in turn the required texts, the output and, in print mode, the date and copies, and stops
// at the first refusal so that one message appears at a time. False keeps the window open.
bool F_IMPRESORA::booValidarDatos()
{
    try {
        if (booImpresion) {
            if (!booDatoObligatorio(QStringLiteral("LOC"), Txt(0)) ||
                !booDatoObligatorio(QStringLiteral("FEC"), Txt(3)))
                return false;
        } else {
            if (!booDatoObligatorio(QStringLiteral("FIN"), txtFichero()))
                return false;
            const QString fichero = vb::Trim(txtFichero().Text());
            // The question is asked only when the file exists; answering No refuses, so the user
            // stays in the window.
            if (VUV_FIC::booExisteFichero(fichero) && Aviso(2, vb::vbYesNo | vb::vbQuestion, fichero) == vb::vbNo)
                return false;
        }
        // No option chosen is treated like the printer, so a printer name is then required.
        if (optOpcionImp(0).Value() || !optOpcionImp(1).Value()) {
            if (cboImpresoras().Text().isEmpty()) {
                Aviso(4);
                return false;
            }
        } else {
            const QString carpeta = VUV_FIC::strExtraerRuta(txtFicPDF().Text(), true);
            // A missing folder is created on the spot; the message appears only when that fails as
            // well.
            if (!VUV_FIC::booExisteDirectorio(carpeta) && !VUV_FIC::booCrearDirectorio(carpeta)) {
                Aviso(5);
                return false;
            }
        }
        if (booImpresion) {
            const QString fecha = vb::Trim(Txt(3).Text());
            DKLIB_VAL7::clsValFecha validador(DKLIB_VAL7::clsValFecha::ReglaSiglo::HastaAnoActual);
            validador.strValor(fecha);
            if (!validador.booVal_Correcto()) {
                Aviso(1);
                Txt(3).SetFocus();
                return false;
            }
            strValorParametro(QStringLiteral("FEC"), fecha);
            // Each count a whole number from 0, and not both 0.
            const double interesado = vb::Val(strValorParametro(QStringLiteral("INT")));
            const double administracion = vb::Val(strValorParametro(QStringLiteral("ADM")));
            // Both counts are tested singly because the sum alone would let 2 and -1 through as 1.
            const auto valida = [](double n) { return n >= 0 && n == std::floor(n); };
            if (!valida(interesado) || !valida(administracion) || interesado + administracion == 0) {
                Aviso(3);
                // The focus goes to the second box only when the first count is valid and the
                // second is not: 1 and -1 lead to Txt(2), while -1 and 1, or 0 and 0, lead to
                // Txt(1).
                Txt(valida(interesado) && !valida(administracion) ? 2 : 1).SetFocus();
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        // An exception during the checks counts as a refusal, so nothing is accepted half checked.
        return false;
    }
}

// Serves both buttons. Cancel leaves the inner block at once with cerrar still true, so the window
// closes with booAceptarPulsado False; a failed validation is the case that sets cerrar to false.
void F_IMPRESORA::cmd_Click(int Index)
{
    booAceptarPulsado = false;
    bool cerrar = true;
    vb::Trap(DKLIB_DEZI::Componente(), "Cmd_click", [&] {
        if (Index != 0)
            return;
        RecogerParametros();
        if (!booValidarDatos()) {
            cerrar = false;
            return;
        }
        // Set before the options are written, so the answer to the caller does not depend on that
        // writing succeeding.
        booAceptarPulsado = true;
        m_colParametros.GuardarOpcionesINI();
    });
    if (cerrar)
        Unload();
}

} // namespace DKLIB_DEZI_Formularios
