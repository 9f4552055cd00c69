/*
 * Supplies what the list windows share around the paged list that ListControl() returns. The texts
 * fetched or composed here follow strIdioma, so it must hold the right language before they are
 * asked for. The message number of the record caption is remembered, which lets a language change
 * compose that caption again without the derived window's help.
 */
#include "Listas/Formularios/ProgramListWindow.h"

#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/ScreenManager.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "win/System.h"

namespace DEKOR_2012_Listas_Formularios {

const vb::Componente& ProgramListWindow::Componente()
{
    static const vb::Componente componente;
    return componente;
}

QString ProgramListWindow::strMensaje(const QString& p_strGrupo, int p_lngNumero) const
{
    return DEKOR_MAIN::strTextoMensaje(p_strGrupo, p_lngNumero, strIdioma);
}

void ProgramListWindow::AplicarPantalla(const vb::ErrorHandler& p_Error)
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    vb::Trap(Componente(), p_Error, [&] { VarGlobal::InicializarPantalla(*this, Name(), strIdioma, false); });
}

void ProgramListWindow::CambiarIdioma(const QString& p_strIdioma)
{
    if (strIdioma == p_strIdioma)
        return;
    // The old language is kept for PonerIdiomaFiltros; strIdioma itself must change before the
    // steps below, since strMensaje and strTodos read it. Each step has its own trap, so one that
    // fails does not stop the rest.
    const QString anterior = strIdioma;
    strIdioma = p_strIdioma;
    vb::IgnoreErrors([&] { ListControl().CambiarIdioma(p_strIdioma); });
    // Zero means that no caption has been named yet.
    if (m_intMensajeRegistros > 0)
        vb::IgnoreErrors([&] { NombrarRegistros(m_intMensajeRegistros); });
    vb::IgnoreErrors([&] { PonerIdiomaFiltros(anterior); });
    vb::IgnoreErrors([&] { MostrarTextosIdioma(); });
    // The rows of the page shown again, their texts in the new language.
    vb::IgnoreErrors([&] { ListControl().CargarDatos(false); });
}

QString ProgramListWindow::strTodos() const
{
    return strIdioma == QLatin1String("E") ? QStringLiteral("(Denak)") : QStringLiteral("(Todos)");
}

void ProgramListWindow::PonerIdiomaFiltros(const QString& /*p_strAnterior*/)
{
    // Replacing entry 0 in place keeps the number and order of the entries; an empty list has no
    // entry 0 and is passed over.
    for (forms::Control* c : ControlArray(QStringLiteral("cbo")))
        if (auto* caja = dynamic_cast<forms::ComboBox*>(c); caja && caja->ListCount() > 0)
            caja->SetList(0, strTodos());
}

void ProgramListWindow::NombrarRegistros(int p_intMensajeRegistros)
{
    m_intMensajeRegistros = p_intMensajeRegistros;
    ListControl().SetstrNumRegistros(strMensaje(QStringLiteral("GRP"), p_intMensajeRegistros).trimmed());
}

void ProgramListWindow::ActivarLista(int p_intMensajeRegistros, const std::function<void()>& p_Posicionar)
{
    vb::IgnoreErrors([&] {
        forms::DoEvents();
        NombrarRegistros(p_intMensajeRegistros);
        if (!booPosicionar)
            return;
        // Cleared before DoEvents, which can let another activation in: that one then finds false
        // and does not position the list a second time.
        booPosicionar = false;
        forms::DoEvents();
        win::Sleep(100);
        p_Posicionar();
    });
}

void ProgramListWindow::PrepararImpresion(int32_t p_intTipo, int16_t p_intTamañoFuente,
                                          const std::optional<QString>& p_strSubtitulo)
{
    DEKOR_2012_ListaPaginada::ctrlLista& lista = ListControl();
    lista.SetTipoImpresion(p_intTipo);
    lista.SetstrTituloImpresion(strTitulo());
    lista.SetstrTituloModelo(QStringLiteral("349"));
    // Without a subtitle the list keeps the one it has; an empty string, by contrast, replaces it.
    if (p_strSubtitulo)
        lista.SetstrSubTituloImpresion(*p_strSubtitulo);
    lista.SetintTamañoFuenteImpresion(p_intTamañoFuente);
}

} // namespace DEKOR_2012_Listas_Formularios
