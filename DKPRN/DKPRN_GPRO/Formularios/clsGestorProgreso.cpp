/*
 * Drives the progress window of a running job: its texts, a bar whose width stands for the
 * progress, and whether the user has cancelled. Members that touch the controls load the window
 * first through Cargar and repaint at once. The percentage is not stored anywhere; the reading
 * member works it out from the bar's width. The language has to be given before the first load,
 * because the form reads it while loading.
 */
#include "DKPRN_GPRO/Formularios/clsGestorProgreso.h"

#include "DKPRN_GPRO/Formularios/frmProgreso.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/Rounding.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>

namespace DKPRN_GPRO_Formularios {

namespace {

constexpr qint64 kAzulPorcentaje = 0xFF0000; // &H00BBGGRR

// The colour of menu bars: the palette's window colour.
qint64 ColorBarraMenus()
{
    return forms::ColorToVB(QApplication::palette().color(QPalette::Window));
}

void Repintar(forms::WidgetControl& p_Control)
{
    // repaint draws immediately, where update would wait for the event loop, which a busy job may
    // not reach for a while.
    if (QWidget* w = p_Control.Widget())
        w->repaint();
}

} // namespace

clsGestorProgreso::clsGestorProgreso()
    : m_frmProgreso(std::make_unique<frmProgreso>()), curAnchoTotal(vb::Currency::FromUnits(kAnchoTotal))
{
    m_frmProgreso->strMensajeCancelacion = QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?");
}

clsGestorProgreso::~clsGestorProgreso()
{
    // Each step has its own guard, so the pointer is restored and the form released even when
    // unloading fails.
    vb::IgnoreErrors([] { forms::Screen::SetMousePointer(forms::vbDefault); });
    vb::IgnoreErrors([&] { m_frmProgreso->Unload(); });
    m_frmProgreso.reset();
}

void clsGestorProgreso::Cargar()
{
    if (!m_frmProgreso->IsLoaded())
        m_frmProgreso->Load();
}

void clsGestorProgreso::strIdioma(const QString& p_strIdioma)
{
    // Does not load the window; once it is loaded, a new language no longer changes the button's
    // caption.
    m_frmProgreso->strIdioma = p_strIdioma;
}

void clsGestorProgreso::Mostrar()
{
    vb::IgnoreErrors([&] {
        Cargar();
        m_frmProgreso->Show(forms::vbModeless);
    });
    // Guarded apart from the window, so the hourglass appears even if showing it fails. The
    // destructor sets the pointer back.
    vb::IgnoreErrors([] { forms::Screen::SetMousePointer(forms::vbHourglass); });
}

void clsGestorProgreso::strProcesoEnCurso(const QString& p_strProceso)
{
    vb::IgnoreErrors([&] {
        Cargar();
        m_frmProgreso->lblProceso().SetCaption(p_strProceso);
        Repintar(m_frmProgreso->lblProceso());
    });
}

void clsGestorProgreso::strIconoAplicacion(const QString& p_strIcono)
{
    vb::IgnoreErrors([&] {
        Cargar();
        if (QWidget* w = m_frmProgreso->Window()) {
            w->setWindowIcon(QIcon(p_strIcono));
            w->repaint();
        }
    });
}

void clsGestorProgreso::curProgreso(vb::Currency p_curProgreso)
{
    vb::IgnoreErrors([&] {
        Cargar();
        forms::Label& barra = m_frmProgreso->lblProgreso();
        forms::Label& porcentaje = m_frmProgreso->lblPorcentajeProgreso();
        const vb::Currency cien = vb::Currency::FromUnits(100);
        if (p_curProgreso >= cien) {
            barra.SetWidth(kAnchoTotal);
            barra.SetVisible(true);
            porcentaje.SetCaption(QStringLiteral("100%"));
            porcentaje.SetBackColor(kAzulPorcentaje);
            // With the table's sizes: 0 + 2497.5 - 307.5 puts the label at 2190.
            porcentaje.SetLeft(vb::CLng(barra.Left() + kAnchoTotal / 2.0 - porcentaje.Width() / 2.0));
            porcentaje.SetVisible(true);
        } else if (p_curProgreso <= vb::Currency()) {
            barra.SetVisible(false);
            porcentaje.SetVisible(false);
            porcentaje.SetLeft(barra.Left());
            // The width is cleared as well as hidden, because the reading member goes by width and
            // must answer 0.
            barra.SetWidth(0);
        } else {
            // Multiplied before dividing, to keep the decimals of small steps. For 50: 50 * 4995 /
            // 100 = 2497.5, which becomes a width of 2498.
            const vb::Currency ancho = p_curProgreso * int64_t(kAnchoTotal) / 100;
            barra.SetWidth(vb::CLng(ancho.ToDouble()));
            barra.SetVisible(true);
            porcentaje.SetCaption(vb::CStr(p_curProgreso) + QLatin1Char('%'));
            if (p_curProgreso < vb::Currency::FromUnits(6)) {
                porcentaje.SetBackColor(ColorBarraMenus());
                porcentaje.SetLeft(barra.Left());
            } else {
                porcentaje.SetBackColor(kAzulPorcentaje);
                // For 50, with the label 615 wide: 0 + 1248.75 - 307.5 = 941.25, so the label goes
                // to 941.
                porcentaje.SetLeft(vb::CLng(barra.Left() + ancho.ToDouble() / 2.0 - porcentaje.Width() / 2.0));
            }
            porcentaje.SetVisible(true);
        }
        Repintar(barra);
        Repintar(porcentaje);
    });
}

vb::Currency clsGestorProgreso::curProgreso()
{
    vb::Currency resultado;
    vb::IgnoreErrors([&] {
        Cargar();
        const double ancho = m_frmProgreso->lblProgreso().Width();
        // Whole percentages only: 50 gives a width of 2498, 50.01 and back to 50, but 12.5 gives
        // 624, 12.49 and then 12. Anything above 100 reads back as 100, and a failure as 0.
        resultado = vb::Currency::FromDouble(vb::RoundHalfEven(ancho * 100.0 / curAnchoTotal.ToDouble()));
    });
    return resultado;
}

void clsGestorProgreso::strTituloProceso(const QString& p_strTitulo)
{
    vb::IgnoreErrors([&] {
        Cargar();
        m_frmProgreso->SetCaption(p_strTitulo);
        if (QWidget* w = m_frmProgreso->Window())
            w->repaint();
    });
}

void clsGestorProgreso::strProcesoGeneral(const QString& p_strProceso)
{
    vb::IgnoreErrors([&] {
        Cargar();
        m_frmProgreso->lblProcesoGeneral().SetCaption(p_strProceso);
        Repintar(m_frmProgreso->lblProcesoGeneral());
    });
}

void clsGestorProgreso::strMensajeCancelacion(const QString& p_strMensaje)
{
    m_frmProgreso->strMensajeCancelacion = p_strMensaje;
}

bool clsGestorProgreso::booCancelado()
{
    // The click that sets the flag arrives through the event loop, so the job must let events run
    // between questions. No member here sets it back.
    return m_frmProgreso->booCancelado;
}

} // namespace DKPRN_GPRO_Formularios
