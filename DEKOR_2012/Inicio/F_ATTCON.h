#pragma once
// The help-desk contact screen: timetables, telephone lines and contact channels for tax questions
// and for questions about the program, and three web pages of the administration, in Spanish or
// Basque. The contact form, the web pages and the e-mail address open through the desktop's shell.
// The telephones, the e-mail address, the addresses and the department's name are settings of
// section "Atencion Consultas" of DEKOR_2012.INI in the program folder.
#include "forms/Form.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

class clsGesMsgSencillo;

class F_ATTCON : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    static const QString kSeccionINI;

    F_ATTCON();
    ~F_ATTCON() override;

    // Set before showing the screen.
    QString strIdioma = QStringLiteral("C");

    // What a click on the value label of that index does (3, 15, 16, 17: its web page; 7: a new
    // message to the e-mail address alone; any other: nothing).
    void Etiqueta_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CargarMensajesPantalla();
    void LblDat_Click(int Index);
    void Lbl_Click(int Index);
    void img_Click(int Index);

    std::unique_ptr<clsGesMsgSencillo> objMensajes;
};

} // namespace DEKOR_2012_Inicio
