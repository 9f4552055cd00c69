/*
 * Shows one HTML notice in a modal window and stores the user's wish not to see it again.
 * Inicializar turns the kind and strIdioma into a file, a key and a title, which stay in members
 * until they are used. Mostrar looks the key up in the INI file and either returns or shows the
 * window, and Form_Load fills the controls from the same members. cmd_Click writes the key that
 * Mostrar reads, so both must keep using the same section and key.
 */
#include "Inicio/frmMsgInformativo.h"

#include "Comun/Formularios/clsManejadorControles.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Inicio/VarGlobal.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

#include <QPainter>

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

// The text box and the accept button share a right edge: 120 + 8160 = 8280 and 6840 + 1440 = 8280,
// which leaves 120 of the 8400 client width. cmdImprimir has no caption because the constructor
// gives it a picture.
constexpr forms::ControlDef kControles[] = {
    {"rtb", -1, RichTextBox, {}, {120, 120, 8160, 5040}, {{"TabIndex", 0}}},
    {"chk",
     -1,
     CheckBox,
     {},
     {120, 5340, 5160, 315},
     {{"Caption", "No volver a mostrar este mensaje"}, {"TabIndex", 1}}},
    {"cmdImprimir", -1, CommandButton, {}, {5520, 5280, 480, 435}, {{"Caption", ""}, {"TabIndex", 2}}},
    {"cmd",
     -1,
     CommandButton,
     {},
     {6840, 5280, 1440, 435},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 3}}},
};

const QString kSeccionAvisos = QStringLiteral("Ventanas Informativas");

// Painted from back to front: the grey body starts at y 7 and covers the foot of the upper sheet,
// which ends at y 8; the lower sheet, from y 12, goes over the body.
QPixmap ImagenImprimir()
{
    QPixmap imagen(20, 20);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 10, 7);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(1, 7, 18, 8);
    p.setBrush(Qt::white);
    p.drawRect(5, 12, 10, 7);
    return imagen;
}

// The program folder: the one start-up set, else the running program's.
QString CarpetaPrograma()
{
    const QString carpeta = VarGlobal::Instance().strRutaAplicacion;
    return carpeta.isEmpty() ? forms::App::Path() : carpeta;
}

} // namespace

const forms::ControlTable frmMsgInformativo::Controles = kControles;
DEKOR_REGISTER_WINDOW(frmMsgInformativo);

frmMsgInformativo::frmMsgInformativo()
    : Form(QStringLiteral("frmMsgInformativo")),
      objManejador(std::make_unique<Comun_Formularios::clsManejadorControles>(
          vb::Componente::De(QStringLiteral("frmMsgInformativo"))))
{
    SetClientSize(8400, 5880);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    // Needs Build first, since the button is found by name among the controls.
    CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimir")).SetPicture(ImagenImprimir());
    On("cmd_Click", &frmMsgInformativo::cmd_Click);
    On("cmdImprimir_Click", &frmMsgInformativo::cmdImprimir_Click);
}

// Defined here, where clsManejadorControles is a complete type, as unique_ptr needs to delete it;
// the header only declares the class.
frmMsgInformativo::~frmMsgInformativo() = default;

// With strIdioma "E" and p_intMsg 2 the file is "_HTML/InfoAnual_E.html" and the key "InfoAnual".
// The key carries no language, so a notice refused in one language stays refused in the other.
void frmMsgInformativo::Inicializar(bool p_booMostrarChek, int16_t& p_intMsg)
{
    const bool euskera = strIdioma == QLatin1String("E");
    const QString sufijo = euskera ? QStringLiteral("_E.html") : QStringLiteral("_C.html");
    if (p_intMsg == 1) {
        m_strFichero = QStringLiteral("_HTML/InfoTrimestral") + sufijo;
        m_strClave = QStringLiteral("InfoTrimestral");
    } else if (p_intMsg == 2) {
        m_strFichero = QStringLiteral("_HTML/InfoAnual") + sufijo;
        m_strClave = QStringLiteral("InfoAnual");
    }
    m_strTitulo = euskera ? QStringLiteral("349 Eredua") : QStringLiteral("Modelo 349");
    m_booMostrarChek = p_booMostrarChek;
}

void frmMsgInformativo::Mostrar()
{
    vb::IgnoreErrors([&] {
        // The stored answer counts only when the box is offered; otherwise the notice is shown
        // even if "N" is stored.
        if (m_booMostrarChek &&
            VUV_FINI::strLeerValorINI(strFichINI, kSeccionAvisos, m_strClave, QString()) == QLatin1String("N"))
            return;
        Show(forms::vbModal);
    });
}

// Each group of steps has its own IgnoreErrors, so a failure in one still lets the next run and
// the mouse pointer is put back at the end.
void frmMsgInformativo::Form_Load()
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::IgnoreErrors([&] {
        objManejador->InicializarFormularioNormal(*this);
        objManejador->AsignarControlAdaptable(Ctl(QStringLiteral("rtb")), true, true, false, false, 1, 1);
        objManejador->AsignarControlAdaptable(Ctl(QStringLiteral("cmd")), false, false, true, true, 1, 1);
        objManejador->AsignarControlAdaptable(Ctl(QStringLiteral("chk")), false, false, false, true, 1, 1);
        objManejador->AsignarControlAdaptable(Ctl(QStringLiteral("cmdImprimir")), false, false, false, true, 1, 1);
    });
    const bool euskera = strIdioma == QLatin1String("E");
    vb::IgnoreErrors([&] {
        CtlAs<forms::CommandButton>(QStringLiteral("cmd"))
            .SetCaption(euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        CtlAs<forms::CheckBox>(QStringLiteral("chk"))
            .SetCaption(euskera ? QStringLiteral("Ez erakutsi gehiago mezu hau")
                                : QStringLiteral("No volver a mostrar este mensaje"));
        CtlAs<forms::CheckBox>(QStringLiteral("chk")).SetVisible(m_booMostrarChek);
    });
    vb::IgnoreErrors([&] {
        if (!m_strFichero.isEmpty())
            CtlAs<forms::RichTextBox>(QStringLiteral("rtb"))
                .LoadFile(VUV_FIC::strComponerRuta(CarpetaPrograma(), m_strFichero));
    });
    SetCaption(m_strTitulo);
    forms::Screen::SetMousePointer(forms::vbDefault);
}

void frmMsgInformativo::Form_Resize()
{
    vb::IgnoreErrors([&] { objManejador->Resize(*this); });
}

void frmMsgInformativo::cmd_Click()
{
    vb::IgnoreErrors([&] {
        const auto& chk = CtlAs<forms::CheckBox>(QStringLiteral("chk"));
        // Form_Load hides the box when it is not offered, and then nothing is written.
        if (chk.Visible() && chk.Value() == forms::vbChecked)
            VUV_FINI::GrabarValorINI(strFichINI, kSeccionAvisos, m_strClave, QStringLiteral("N"));
    });
    // Kept apart from the writing, so the window closes even when the INI file cannot be written.
    vb::IgnoreErrors([&] { Unload(); });
}

void frmMsgInformativo::cmdImprimir_Click()
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::IgnoreErrors([&] {
        const auto& rtb = CtlAs<forms::RichTextBox>(QStringLiteral("rtb"));
        forms::Printer& impresora = forms::CurrentPrinter();
        // Prints the selected text if there is a selection, else the whole notice.
        impresora.Print(rtb.SelLength() > 0 ? rtb.SelText() : rtb.Text());
        impresora.EndDoc();
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
}

} // namespace DEKOR_2012_Inicio
