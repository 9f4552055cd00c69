#pragma once
// A window that shows lines of text, the caller's and those of a text file, as a read-only
// multi-line text (text style, the default) or as a list (list style), and prints them on a printer
// chosen in the window. Title, file, lines and style are read once, at load; later changes reach
// only the printout. The text wraps at the window's width. The user closes it with the close box of
// its title bar or Escape.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class ComboBox;
class CommandButton;
class Frame;
class ListBox;
class MultiLineTextBox;
} // namespace forms

namespace Comun_Formularios {

class F_MOSTRAR : public forms::Form {
    Q_OBJECT
public:
    // With `punteroNormalAlCargar` the window gives the default mouse pointer back at the end of its
    // load (for callers that set the hourglass before showing it).
    explicit F_MOSTRAR(bool punteroNormalAlCargar = false);

    // The window's design.
    static const forms::ControlTable Controles;

    // Caption of the window.
    QString strTitulo;
    // The lines to show and print, without keys.
    vb::CollectionPtr colMensajes;
    // A text file whose lines are added after the caller's at load; "" for none.
    QString strFichero;

    void EstiloLista();
    void EstiloTexto();
    // Removes every line from colMensajes.
    void Clear();
    void AddMensaje(const QString& p_strMensaje);
    // Appends the lines of strFichero to colMensajes (load runs it). A line ends at CR LF, CR or LF;
    // a last line without a break counts too. The file is read as UTF-8 when it is valid UTF-8,
    // else as Windows-1252. A file that cannot be read adds nothing, silently.
    void CargarFichero();

    forms::Frame& Fra() const;
    forms::ComboBox& cboImpresoras() const;
    forms::CommandButton& cmd() const;
    forms::MultiLineTextBox& txtMensajes() const;
    forms::ListBox& lstMensajes() const;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void cmd_Click();

    bool m_punteroNormalAlCargar;
    // 1 text, 2 list.
    int m_intEstilo = 1;
    // Sizes at load, in twips.
    int m_lngAncho = 0;
    int m_lngAlto = 0;
    int m_lngAnchoLista = 0;
    int m_lngAltoLista = 0;
    int m_lngAnchoImpresoras = 0;
    int m_lngIzquierdaBoton = 0;
    int m_lngAnchoMarco = 0;
    int m_lngAltoMarco = 0;
};

} // namespace Comun_Formularios
