#pragma once
// A small data-entry form for the tests, built from its table: four text boxes in the control array
// txt, a title label, a check box, two option buttons in a frame, a combo box with item data, Accept
// and Cancel buttons, a separator line and a timer; the combo box comes right after the text boxes
// in the tab order. Accept asks for a name, then confirms with a Yes/No box and unloads with the
// texts as result; Cancel unloads without one. txt(1) turns what is typed into capitals.
#include "forms/Forms.h"

class F_MUESTRA : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_MUESTRA();

    QString strResultado;
    int intCargas = 0;
    int intRedimensiones = 0;
    int intModoRechazado = -1; // QueryUnload refuses an unload of this mode

    forms::TextBox* txt(int i) const { return &CtlAs<forms::TextBox>(QStringLiteral("txt"), i); }
    forms::CommandButton* cmd(int i) const { return &CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i); }

protected:
    void Form_Load() override;
    void Form_Resize() override { ++intRedimensiones; }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void cmd_Click(int Index);
    void txt_KeyPress(int Index, int& KeyAscii);
};
