/*
 * Asks whether to open the login page of the online filing channel, and opens it with the
 * associated program on Yes. booConectarTelvira is the entry point: it takes the texts and
 * settings, shows the window and runs a local event loop, which Form_Unload ends, so the caller
 * waits although the window isn't modal. The texts must be in place before Show, because Form_Load
 * copies them into the controls.
 */
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "win/Processes.h"
#include "win/ProfileIni.h"
#include "win/System.h"

#include <QApplication>
#include <QEventLoop>
#include <QStyle>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

// The check box has no caption of its own; lblCheck beside it serves as its text, which is why
// that label handles clicks. Enter answers Yes and Escape answers No.
constexpr forms::ControlDef kControlesTelvira[] = {
    {"Img", -1, Image, {}, {120, 120, 720, 720}, {{"Stretch", true}}},
    {"lblPregunta", -1, Label, {}, {960, 120, 4320, 615}, {{"WordWrap", true}, {"FontBold", true}}},
    {"lblAviso", -1, Label, {}, {960, 840, 4320, 435}, {{"WordWrap", true}}},
    {"chk", -1, CheckBox, {}, {960, 1395, 255, 255}, {{"TabIndex", 2}}},
    {"lblCheck", -1, Label, {}, {1260, 1410, 4020, 255}, {}},
    {"cmd", 0, CommandButton, {}, {3000, 1860, 1095, 375}, {{"Default", true}, {"TabIndex", 0}}},
    {"cmd", 1, CommandButton, {}, {4185, 1860, 1095, 375}, {{"Cancel", true}, {"TabIndex", 1}}},
};

const QString kSeccion = QStringLiteral("Telvira");

} // namespace

const forms::ControlTable F_TELVIRA::Controles = kControlesTelvira;
DEKOR_REGISTER_WINDOW(F_TELVIRA);
const QString F_TELVIRA::kPaginaCas = QStringLiteral("https://telvira.ostelmark.example/es/acceso");
const QString F_TELVIRA::kPaginaEus = QStringLiteral("https://telvira.ostelmark.example/eu/sarbidea");

F_TELVIRA::F_TELVIRA()
    : Form(QStringLiteral("F_TELVIRA")),
      m_strFichero(VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("TELVIRA.INI"))),
      m_strPregunta(
          QStringLiteral("¿Desea Acceder a la página de Telvira para realizar la transmisión de la declaración?")),
      m_strCheck(QStringLiteral("No volver a preguntar.")),
      m_strAviso(QStringLiteral("Para transmitir por Internet, debe estar dado de alta en el sistema Telvira")),
      m_strWWWCas(kPaginaCas), m_strWWWEus(kPaginaEus)
{
    SetClientSize(5400, 2340);
    SetCaption(QStringLiteral("Telvira"));
    Build(Controles);
    // The picture of a question, as a message box asking one shows.
    CtlAs<forms::Image>(QStringLiteral("Img"))
        .SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    On("cmd_Click", &F_TELVIRA::cmd_Click);
    On("lblCheck_Click", &F_TELVIRA::lblCheck_Click);
}

F_TELVIRA::~F_TELVIRA() = default;

forms::Label& F_TELVIRA::lblPregunta() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblPregunta"));
}
forms::Label& F_TELVIRA::lblAviso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblAviso"));
}
forms::Label& F_TELVIRA::lblCheck() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblCheck"));
}
forms::CheckBox& F_TELVIRA::chk() const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"));
}
forms::CommandButton& F_TELVIRA::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// Surrounding blanks are dropped, so " N " reads as "N". A missing key gives the default, but a
// run-time error gives an empty text instead; for "Mostrar" that counts as not "S", and no
// question is asked.
QString F_TELVIRA::strLeerClaveINI(const QString& p_strClave, const QString& p_strDefecto) const
{
    try {
        return vb::Trim(win::ReadProfileString(m_strFichero, kSeccion, p_strClave, p_strDefecto, 256));
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

QString F_TELVIRA::strPaginaAcceso() const
{
    return m_strIdioma == QLatin1String("E") ? m_strWWWEus : m_strWWWCas;
}

bool F_TELVIRA::booConectarTelvira(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                                   const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                                   const QString& p_strFicheroConfiguracion)
{
    // Must come first, since every setting below is read from this file.
    if (!p_strFicheroConfiguracion.isEmpty())
        m_strFichero = p_strFicheroConfiguracion;
    // Reduces the language to "E" or "C", so later code can compare exactly: " e " becomes "E",
    // while "F" or an empty text becomes "C".
    m_strIdioma = vb::UCase(vb::Trim(p_strIdioma)) == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    if (!p_strMensajePregunta.isEmpty())
        m_strPregunta = p_strMensajePregunta;
    if (!p_strMensajeCheck.isEmpty())
        m_strCheck = p_strMensajeCheck;
    if (!p_strMensajeAviso.isEmpty())
        m_strAviso = p_strMensajeAviso;
    m_booMostrarCheck =
        vb::UCase(strLeerClaveINI(QStringLiteral("MostrarCheck"), QStringLiteral("S"))) == QLatin1String("S");
    const bool mostrar =
        vb::UCase(strLeerClaveINI(QStringLiteral("Mostrar"), QStringLiteral("S"))) == QLatin1String("S");
    m_strWWWCas = strLeerClaveINI(QStringLiteral("WWWCas"), m_strWWWCas);
    m_strWWWEus = strLeerClaveINI(QStringLiteral("WWWEus"), m_strWWWEus);
    // Cleared before the early return, so that an answer from an earlier call can't be reported
    // again.
    booSiPulsado = false;
    if (!mostrar)
        return false;
    Show();
    // If the window was already unloaded during Show, no later unload would end the loop and the
    // call would never return.
    if (booActivo) {
        QEventLoop espera;
        m_espera = &espera;
        espera.exec();
        // The loop is a local object, so the pointer must not outlive this block; Form_Unload
        // tests it before use.
        m_espera = nullptr;
    }
    return booSiPulsado;
}

// Each step has its own trap: if the window can't be kept on top, the texts and buttons are still
// set.
void F_TELVIRA::Form_Load()
{
    const vb::ErrorHandler titulo{QString(), vb::vbOKOnly};
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] { SetTopMost(true); });
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] {
        lblPregunta().SetCaption(m_strPregunta);
        lblCheck().SetCaption(m_strCheck);
        lblAviso().SetCaption(m_strAviso);
    });
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] {
        const bool castellano = m_strIdioma == QLatin1String("C");
        cmd(0).SetCaption(castellano ? QStringLiteral("&Sí") : QStringLiteral("&Bai"));
        cmd(1).SetCaption(castellano ? QStringLiteral("&No") : QStringLiteral("&Ez"));
    });
    vb::Trap(DKLIB_DEZI::Componente(), titulo, [&] {
        chk().SetVisible(m_booMostrarCheck);
        lblCheck().SetVisible(m_booMostrarCheck);
    });
}

// Reached by either button and by closing the window directly; in the latter case booSiPulsado
// stays false, which counts as No. m_espera is null if the wait hasn't begun.
void F_TELVIRA::Form_Unload(int& Cancel)
{
    (void)Cancel;
    booActivo = false;
    if (m_espera)
        m_espera->quit();
}

void F_TELVIRA::lblCheck_Click()
{
    chk().SetValue(chk().Value() == 1 ? 0 : 1);
}

void F_TELVIRA::cmd_Click(int Index)
{
    vb::IgnoreErrors([&] {
        if (Index == 0) {
            // The window is topmost, so it is hidden first to keep it from covering the page that
            // opens.
            Hide();
            win::ShellOpen(strPaginaAcceso(), QStringLiteral("Abrir con programa asociado"));
            win::Sleep(100);
            // Set only after the page was handed over; an error before this line leaves the answer
            // at No and skips the write below.
            booSiPulsado = true;
        }
        // Saved for both answers: a ticked box stores "N", and the next booConectarTelvira returns
        // False without showing the window.
        const QString valor = chk().Value() == 1 ? QStringLiteral("N") : QStringLiteral("S");
        win::WriteProfileString(m_strFichero, kSeccion, QStringLiteral("Mostrar"), valor);
    });
    // Outside the error block, so the waiting caller is released even if opening or writing
    // failed.
    Unload();
}

} // namespace DKLIB_DEZI_Formularios
