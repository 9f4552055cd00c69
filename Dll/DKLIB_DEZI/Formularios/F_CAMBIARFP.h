#pragma once
// The change of a declaration's payment method: direct debit to a bank account typed in its four
// parts (checked before it is accepted), or a payment letter. The caller sets the variables, shows
// the window modally and reads them back; closing it through its frame is a Cancelar.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>

namespace forms {
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class F_CAMBIARFP : public forms::Form {
    Q_OBJECT
public:
    F_CAMBIARFP();
    ~F_CAMBIARFP() override;

    static const forms::ControlTable Controles;

    QString strEntidad;
    QString strSucursal;
    QString strDC;
    QString strCuenta;
    // Carried for the caller.
    QString strNif;
    int32_t lngEjercicio = 0;
    QString strPeriodo;
    int32_t lngContador = 0;
    QString strModelo;
    // True: direct debit; False: payment letter.
    bool booDomiciliacion = false;
    // The window only shows the data: options, boxes and Aceptar disabled.
    bool booDeshabilitado = false;
    // Aceptar was pressed (set before the account is checked; a rejected account keeps the window open).
    bool booAceptar = false;
    // The manager whose language the window speaks; none: Spanish. Not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;

    // The manager's language, "C" without one.
    QString strIdioma() const;

    forms::Frame& Fra() const;
    forms::OptionButton& Opt(int Index) const;
    forms::Label& Lbl(int Index) const;
    forms::TextBox& Txt(int Index) const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Opt_Click(int Index);
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void Txt_KeyPress(int Index, int& KeyAscii);
    void cmd_Click(int Index);
    void PAN_MEM();
    void MEM_PAN();
    bool booValidarDatosBancarios();
};

} // namespace DKLIB_DEZI_Formularios
