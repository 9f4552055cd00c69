#pragma once
// An informative notice about the form's quarterly or annual period, in Spanish or Basque, from an
// HTML file of the program folder's "_HTML", with an optional box by which the user asks not to see
// it again (remembered as "N" under the notice's key in section "Ventanas Informativas" of an INI
// file) and a button that prints it. Create it, set strIdioma and strFichINI, call Inicializar,
// then Mostrar. Run-time errors are passed over throughout.
#include "forms/Form.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace Comun_Formularios {
class clsManejadorControles;
}

namespace DEKOR_2012_Inicio {

class frmMsgInformativo : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    frmMsgInformativo();
    ~frmMsgInformativo() override;

    // "E" Basque, anything else Spanish.
    QString strIdioma = QStringLiteral("C");
    QString strFichINI;

    // Chooses the notice (1 quarterly, 2 annual; another kind leaves it unset) and the title in the
    // language as it stands now, and whether the box is offered.
    void Inicializar(bool p_booMostrarChek, int16_t& p_intMsg);
    // Shows the window modal unless the box is offered and the user asked not to see this notice
    // again (its key is exactly "N").
    void Mostrar();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void cmd_Click();
    void cmdImprimir_Click();

    QString m_strTitulo;
    bool m_booMostrarChek = true;
    QString m_strFichero; // relative to the program folder
    QString m_strClave;
    std::unique_ptr<Comun_Formularios::clsManejadorControles> objManejador;
};

} // namespace DEKOR_2012_Inicio
