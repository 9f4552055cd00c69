#pragma once
// The first-run question for a network installation: the folder where the shared data will live.
// The folder typed or picked is created, with every missing parent, before it is accepted. The
// caller shows it modally and reads booAceptado and strRuta afterwards.
#include "forms/Form.h"

#include <QString>

namespace forms {
class CommandButton;
class TextBox;
} // namespace forms

namespace DEKOR_2012_Inicio {

class F_RUTA_BD : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_RUTA_BD();

    // True only once "&Aceptar" found or created the folder.
    bool booAceptado = false;
    // The texts do not depend on it.
    QString strIdioma = QStringLiteral("C");
    // The accepted folder, without a final separator (the root stays "/").
    QString strRuta;

    forms::TextBox& txt(int Index) const;
    forms::CommandButton& cmd(int Index) const;

private:
    void cmd_Click(int Index);
    void Examinar();
    void Aceptar();
};

} // namespace DEKOR_2012_Inicio
