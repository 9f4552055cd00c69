#pragma once
// The main program's list windows: a paged list window in the program's language, whose texts come
// from the program's message table, which applies its screen definition as it loads, shows the list's
// record count and positions the list at its first activation after a load, and prints the list under
// its title; and the rows their tables of controls share.
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "ListaPaginada/ListWindow.h"
#include "ListaPaginada/ctrlLista.h"
#include "forms/ControlKinds.h"
#include "vb/ErrorTrap.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The rows of a list window's table of controls, all inside the frame "Fra"(0); the table's file says
// `using namespace forms::kind` before them. MARCO: the frame at the window's top left with the bold
// title "lblTitulo"(0) across its top. FILTRO: the label "Lbl"(i) of a filter, 60 twips below the top
// of its drop-down list "cbo"(i), a list with no text of its own, i-th in the tab order. REJILLA: the
// paged list. BOTON: a command button "cmd"(i) of the row at the frame's foot; SALIR: the one that
// leaves the list, which Escape presses too.
// clang-format off
#define DEKOR_LISTA_MARCO(ancho, alto, anchoTitulo, titulo)                                                            \
    {"Fra", 0, Frame, {}, {120, 60, ancho, alto}},                                                                     \
    {"lblTitulo", 0, Label, {"Fra", 0}, {120, 120, anchoTitulo, 375},                                                  \
     {{"Caption", titulo}, {"FontSize", 12}, {"FontBold", true}}}
#define DEKOR_LISTA_FILTRO(i, texto, izquierda, ancho, izquierdaCaja, anchoCaja, arriba)                               \
    {"Lbl", i, Label, {"Fra", 0}, {izquierda, (arriba) + 60, ancho, 255}, {{"Caption", texto}}},                       \
    {"cbo", i, ComboBox, {"Fra", 0}, {izquierdaCaja, arriba, anchoCaja, 315}, {{"Style", 2}, {"TabIndex", i}}}
#define DEKOR_LISTA_REJILLA(nombre, arriba, ancho, alto, tab)                                                          \
    {nombre, -1, DEKOR_2012_ListaPaginada::kControlLista, {"Fra", 0}, {120, arriba, ancho, alto}, {{"TabIndex", tab}}}
#define DEKOR_LISTA_BOTON(i, texto, izquierda, arriba, ancho, tab)                                                     \
    {"cmd", i, CommandButton, {"Fra", 0}, {izquierda, arriba, ancho, 375}, {{"Caption", texto}, {"TabIndex", tab}}}
#define DEKOR_LISTA_SALIR(i, texto, izquierda, arriba, ancho, tab)                                                     \
    {"cmd", i, CommandButton, {"Fra", 0}, {izquierda, arriba, ancho, 375},                                             \
     {{"Caption", texto}, {"Cancel", true}, {"TabIndex", tab}}}
// clang-format on

namespace DEKOR_2012_Listas_Formularios {

class ProgramListWindow : public DEKOR_2012_ListaPaginada::ListWindow, public DKLIB_GPAN::IIdiomaVentana {
public:
    QString strIdioma = QStringLiteral("C");

    // The program's language changed while the window is open: the list's headings, its record count,
    // its filters' entries and the texts it composes itself in the new language at once; what is chosen
    // and shown stays.
    void CambiarIdioma(const QString& p_strIdioma) override;

protected:
    using ListWindow::ListWindow;

    // The component under which the list windows report the errors they trap.
    static const vb::Componente& Componente();

    // The first entry of a filter, which chooses every value: "(Todos)", "(Denak)".
    QString strTodos() const;
    // The filters' entries in the window's new language; p_strAnterior is the one they were in. Each
    // list with filters of words (not only numbers) gives its own.
    virtual void PonerIdiomaFiltros(const QString& p_strAnterior);
    // The texts the window composes itself in its language, beside its screen definition's captions
    // (the heading that names the record it lists); set again as the language changes.
    virtual void MostrarTextosIdioma() {}

    // A message of the program's table in the window's language.
    QString strMensaje(const QString& p_strGrupo, int p_lngNumero) const;
    // The hourglass, then the window's screen definition in its language; a failure is shown with the
    // load's handler and the load goes on.
    void AplicarPantalla(const vb::ErrorHandler& p_Error);

    // The caption of the list's record count: message GRP p_intMensajeRegistros. The load gives it
    // once the list has its language, so that the window never shows the list's own caption first.
    void NombrarRegistros(int p_intMensajeRegistros);
    // Every activation: the list's record count under message GRP p_intMensajeRegistros. The first one
    // after a load that set booPosicionar: p_Posicionar positions the list, once the window has had a
    // moment to paint. Failures are passed over.
    void ActivarLista(int p_intMensajeRegistros, const std::function<void()>& p_Posicionar);
    bool booPosicionar = false;

private:
    int m_intMensajeRegistros = 0;

protected:

    // The list's print: its kind, the window's title, the model "349", the subtitle where given and the
    // font size.
    void PrepararImpresion(int32_t p_intTipo, int16_t p_intTamañoFuente,
                           const std::optional<QString>& p_strSubtitulo = std::nullopt);
};

} // namespace DEKOR_2012_Listas_Formularios
