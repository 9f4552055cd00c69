#pragma once
// The help window: an HTML help page in a browser control under a toolbar with Back and Forward
// (each with a drop-down menu of its history), Print, Refresh and Exit, over a status bar that shows
// the link under the pointer. It keeps its own history of the pages the user reaches by following
// links, each with its title and the frame it was shown in. Only the help manager opens it: it sets
// strURL and strIdioma and shows it modally.
#include "DKLIB_GAYU/HistoryList.h"
#include "forms/Form.h"

#include <QString>

namespace forms {
class Button;
class ButtonMenu;
class ImageList;
class ProgressBar;
class StatusBar;
class Toolbar;
class WebBrowser;
} // namespace forms

namespace DKLIB_GAYU_Formularios {

class F_INTERNET : public forms::Form {
public:
    static const forms::ControlTable Controles;
    F_INTERNET();

    // The address shown first (a help file, "#" and a bookmark, possibly ending with "#").
    QString strURL;
    // The language code: a first letter "E" gives Basque captions, anything else Spanish.
    QString strIdioma;

    forms::Toolbar& tlbBotonera() const;
    forms::WebBrowser& Explorador() const;
    forms::StatusBar& stbBarra() const;
    forms::ProgressBar& pgb() const;
    forms::ImageList& imgLista() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void tlbBotonera_ButtonClick(forms::Button* Button);
    void tlbBotonera_ButtonMenuClick(forms::ButtonMenu* ButtonMenu);
    void Explorador_StatusTextChange(const QString& Text);
    void Explorador_BeforeNavigate2(const QString& URL, const QString& TargetFrameName, bool& Cancel);
    void Explorador_NavigateComplete2(const QString& URL);

    void ActualizarTitulo();
    void Navegar(const QString& p_strURL, const QString& p_strFrame);
    void AgregarAtras(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame);
    void AgregarAdelante(const QString& p_strURL, const QString& p_strTitulo, const QString& p_strFrame);
    bool booNavegacionDeUsuario() const;
    bool booElementoActivo() const;
    void InicializarBotonera();
    void Resize();
    void Atras();
    void Adelante();
    void ElegirDeMenu(forms::Button& boton, int k);
    void Actualizar();
    void Imprimir();
    // Puts a page at the head of a list and rebuilds the menu of its button.
    void Agregar(DKLIB_GAYU::HistoryList& lista, int boton, const QString& url, const QString& titulo,
                 const QString& frame);
    void ReconstruirMenu(DKLIB_GAYU::HistoryList& lista, int boton);

    int lngAnchoForm = 0;
    int lngAltoForm = 0;
    int lngAnchoExplorador = 0;
    int lngAltoExplorador = 0;
    int lngTopBarra = 0;
    bool booPendienteActivar = false;
    bool booNavegando = false;
    DKLIB_GAYU::HistoryList colAtras;
    DKLIB_GAYU::HistoryList colAdelante;
    QString strURLActual;
    QString strTituloActual;
    QString strFrameActual;
    QString strUbicacionActual;
    QString strURLInicial;
    QString strUbicacionInicial;
    QString strFrameInicial;
    QString strTituloInicial;
};

} // namespace DKLIB_GAYU_Formularios
