#pragma once
// The offer to open the login page of the online filing channel after a filing file was produced:
// a question, a notice, a box not to be asked again and Yes and No. Whether to ask at all, whether
// the box shows and the two pages come from section "Telvira" of a configuration file; the answer
// not to be asked again goes back there.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>

class QEventLoop;

namespace forms {
class CheckBox;
class CommandButton;
class Label;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class F_TELVIRA : public forms::Form {
    Q_OBJECT
public:
    F_TELVIRA();
    ~F_TELVIRA() override;

    // The window's design.
    static const forms::ControlTable Controles;
    // The built-in login pages, which "WWWCas" and "WWWEus" override.
    static const QString kPaginaCas;
    static const QString kPaginaEus;

    // True from creation until the window unloads.
    bool booActivo = true;
    // The user pressed Yes.
    bool booSiPulsado = false;

    // Makes the offer unless "Mostrar" of the file (TELVIRA.INI of the program folder when "") is
    // other than "S", and waits for the answer: True when the user pressed Yes and the page of the
    // language ("E" Basque, else Spanish) was handed to the desktop to open. Empty texts keep the
    // window's own Spanish ones.
    bool booConectarTelvira(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                            const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                            const QString& p_strFicheroConfiguracion);

    forms::Label& lblPregunta() const;
    forms::Label& lblAviso() const;
    forms::Label& lblCheck() const;
    forms::CheckBox& chk() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmd_Click(int Index);
    void lblCheck_Click();
    QString strLeerClaveINI(const QString& p_strClave, const QString& p_strDefecto) const;
    QString strPaginaAcceso() const;

    QString m_strFichero;
    QString m_strPregunta;
    QString m_strCheck;
    QString m_strAviso;
    QString m_strIdioma = QStringLiteral("C");
    QString m_strWWWCas;
    QString m_strWWWEus;
    bool m_booMostrarCheck = true;
    QEventLoop* m_espera = nullptr;
};

} // namespace DKLIB_DEZI_Formularios
