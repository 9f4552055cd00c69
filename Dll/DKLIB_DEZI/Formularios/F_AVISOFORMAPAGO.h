#pragma once
// The notice of the payment method with which a declaration will be filed: a direct debit to the
// account shown, or a payment letter that cannot be cancelled once transmitted. The user accepts (the
// data go to the application's bank-data recorder, which must store them), changes the method in the
// change window, or cancels; closing the window through its frame is a Cancelar.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>

namespace forms {
class CommandButton;
class Frame;
class Image;
class Label;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class clsGesPresentacion;

class F_AVISOFORMAPAGO : public forms::Form {
    Q_OBJECT
public:
    F_AVISOFORMAPAGO();
    ~F_AVISOFORMAPAGO() override;

    static const forms::ControlTable Controles;

    // Aceptar was pressed and the recorder stored the data.
    bool booAceptar = false;
    bool booDomiciliacion = false;
    // A change was accepted in the change window; never set back by the window.
    bool booModificado = false;
    QString strEntidad;
    QString strSucursal;
    QString strDC;
    QString strCuenta;
    QString strNif;
    int32_t lngEjercicio = 0;
    QString strPeriodo;
    int32_t lngContador = 0;
    QString strModelo;
    // The button that changes the payment method is disabled.
    bool booNoCambiarFP = false;
    // The manager: the language and the recorder. Not owned.
    clsGesPresentacion* objGesPresentacion = nullptr;

    // The manager's language, "C" without one.
    QString strIdioma() const;

    forms::Frame& Frame1() const;
    forms::Image& Image1() const;
    forms::Label& Lbl(int Index) const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void cmd_Click(int Index);
    void MEM_PAN();
    bool booGrabarDatosBancarios();
};

} // namespace DKLIB_DEZI_Formularios
