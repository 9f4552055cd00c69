/*
 * Builds a list window, connects its list control, keeps the frame in place and decides when the
 * window may close. Two things hold a close back: m_booEsperando, which Esperar sets around an
 * open editor, and the list's search dialog. DatabaseReopened leaves m_booCerrarTrasEspera set
 * when the record is gone during an editor's wait, and Esperar acts on it when the wait ends.
 * Closes put off this way test a QPointer and IsLoaded first, because the window may already be
 * gone.
 */
#include "ListaPaginada/ListWindow.h"

#include "ListaPaginada/ctrlLista.h"
#include "forms/Controls.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace DEKOR_2012_ListaPaginada {

ListWindow::ListWindow(const QString& p_strNombre, const QString& p_strLista, int p_intTitulo)
    : Form(p_strNombre), m_strLista(p_strLista), m_intTitulo(p_intTitulo)
{
}

void ListWindow::ConstruirHijaMdi(const QString& p_strTitulo, int p_intAncho, int p_intAlto,
                                  const forms::ControlTable& p_Tabla)
{
    SetCaption(p_strTitulo);
    SetClientSize(p_intAncho, p_intAlto);
    SetMDIChild(true);
    Build(p_Tabla);
}

// The list control must already be built. An empty p_BeforeShow is left unconnected.
void ListWindow::ConectarLista(std::function<void()> p_BeforePrint,
                               std::function<void(vb::Collection&, QString&)> p_BeforeShow)
{
    connect(&ListControl(), &ctrlLista::BeforePrint, this, std::move(p_BeforePrint));
    if (p_BeforeShow)
        connect(&ListControl(), &ctrlLista::BeforeShow, this, std::move(p_BeforeShow));
}

int32_t ListWindow::Entero(const QVariant& p_varValor)
{
    // Val reads the number at the start of the text, so "12 abc" gives 12 and text without one
    // gives 0.
    return vb::CLng(vb::Val(vb::CStr(p_varValor)));
}

ctrlLista& ListWindow::ListControl() const
{
    return CtlAs<ctrlLista>(m_strLista);
}

forms::CommandButton& ListWindow::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

forms::ComboBox& ListWindow::cbo(int Index) const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cbo"), Index);
}

QString ListWindow::strTitulo() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblTitulo"), m_intTitulo).Caption();
}

void ListWindow::PrepararLista(const PreparacionLista& p_Preparacion)
{
    ctrlLista& lista = ListControl();
    lista.SetobjFormulario(this);
    lista.SetFicheroINI(p_Preparacion.strFicheroINI);
    lista.SetIdioma(p_Preparacion.strIdioma);
    lista.SetBDRead(p_Preparacion.BDLectura);
    lista.SetBDWrite(p_Preparacion.BDEscritura);
    if (p_Preparacion.intFilasPagina > 0)
        lista.SetFilasPagina(p_Preparacion.intFilasPagina);
    // Comes after the databases, settings file, language and page size, so that they are in place
    // when the definition is loaded.
    lista.ConfigurarLista(p_Preparacion.strDefinicion);
    for (int i : p_Preparacion.intDependientes)
        lista.AddControlDependiente(QStringLiteral("Cmd"), i);
}

void ListWindow::Esperar(bool p_booEsperando)
{
    // A flag, not a count: the end of any wait clears it, so waits must not be nested.
    m_booEsperando = p_booEsperando;
    vb::IgnoreErrors([&] { Ctl(QStringLiteral("Fra"), 0).Set(QStringLiteral("Enabled"), !p_booEsperando); });
    SetEnabled(!p_booEsperando);
    if (!p_booEsperando && m_booCerrarTrasEspera) {
        // The handler that waited goes on after this: the window closes once it has returned.
        m_booCerrarTrasEspera = false;
        QPointer<forms::Form> ventana(this);
        QTimer::singleShot(0, this, [ventana] {
            if (ventana && ventana->IsLoaded())
                ventana->Unload();
        });
    }
}

void ListWindow::DatabaseReopened(const dao::DatabasePtr& /*before*/, const dao::DatabasePtr& after, bool replaced)
{
    if (!replaced || !after || !IsLoaded())
        return;
    // A query that fails leaves the window as it is.
    bool vigente = true;
    vb::IgnoreErrors([&] { vigente = booRegistroVigente(after); });
    if (vigente)
        return;
    // Form_QueryUnload refuses to close during a wait, so the close is noted here for Esperar to
    // make later.
    if (m_booEsperando)
        m_booCerrarTrasEspera = true;
    else
        Unload();
}

void ListWindow::Form_Resize()
{
    vb::Trap(vb::Componente(), QStringLiteral("Carga..."), [&] {
        auto& marco = CtlAs<forms::WidgetControl>(QStringLiteral("Fra"), 0);
        // Centred, but never above its design's place: the heading above it stays clear.
        if (m_lngArribaMarco < 0)
            m_lngArribaMarco = marco.Top();
        const int izquierda = (ScaleWidth() - marco.Width()) / 2;
        // With a height of 8000, a frame of 6000 and buttons of 400 this gives 1000 - 400 = 600;
        // if the design's top is 900, the frame goes to 900.
        const int arriba = (ScaleHeight() - marco.Height()) / 2 - cmd(0).Height();
        marco.Move(std::max(izquierda, 0), std::max(arriba, m_lngArribaMarco));
    });
}

void ListWindow::Form_QueryUnload(int& Cancel, int /*UnloadMode*/)
{
    // The editor's wait runs inside one of this window's handlers: the window stays until it returns.
    if (m_booEsperando)
        Cancel = 1;
    // Skipped when an editor's wait has already refused the close, so the search goes on too.
    // Otherwise this close is refused and the callback makes a new one.
    if (!Cancel && ListControl().Buscador()) {
        Cancel = 1;
        QPointer<forms::Form> ventana(this);
        ListControl().TerminarBusqueda([ventana] {
            if (ventana && ventana->IsLoaded())
                ventana->Unload();
        });
    }
}

void ListWindow::Form_Unload(int& /*Cancel*/)
{
    // An error while the list ends its work does not stop the window from unloading.
    vb::IgnoreErrors([&] { ListControl().Terminar(); });
}

} // namespace DEKOR_2012_ListaPaginada
