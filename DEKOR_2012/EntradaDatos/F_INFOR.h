#pragma once
// The information screen: which declarations this version produces, on paper with its data medium and
// by online filing. Shown modally at the main window's first activation unless its tick box "No volver
// a mostrar esta pantalla" was ticked, and from the menu (then without the tick box). Its only lasting
// effect is the key "Mostrar" of section "Instalacion" of the program's INI file.
#include "Inicio/IPantallaInformacion.h"
#include "forms/Form.h"

#include <QString>

namespace forms {
class CheckBox;
}

namespace DEKOR_2012_EntradaDatos {

class F_INFOR : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_INFOR();

    QString strIdioma = QStringLiteral("C");
    bool booMostrarCheck = true;

    forms::CheckBox& chk(int Index) const;

protected:
    void Form_Load() override;

private:
    void chk_Click(int Index);
    void cmd_Click(int Index);
};

// The information screen as the main window opens it: F_INFOR, shown modally and released.
class PantallaInformacion : public DEKOR_2012_Inicio::IPantallaInformacion {
public:
    void Mostrar(const QString& p_strIdioma, bool p_booMostrarCheck) override;
};

} // namespace DEKOR_2012_EntradaDatos
