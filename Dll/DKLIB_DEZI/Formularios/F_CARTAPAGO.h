#pragma once
// The warning that declarations without direct-debit bank details will be filed with a payment letter
// that cannot be cancelled: the declarations concerned one a line, and Yes, No and Yes to all. The
// caller sets the variables, shows it modally and reads intBoton; closing it through its frame is No.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace forms {
class CommandButton;
class Frame;
class Image;
class Label;
} // namespace forms

namespace DKLIB_DEZI_Formularios {

class F_CARTAPAGO : public forms::Form {
    Q_OBJECT
public:
    F_CARTAPAGO();
    ~F_CARTAPAGO() override;

    static const forms::ControlTable Controles;
    static constexpr int kAncho = 7155;
    static constexpr int kAlto = 2535;

    // "C" Spanish; any other value, the empty one included, Basque.
    QString strIdioma;
    // The yes-to-all button is hidden.
    bool booSiUnica = false;
    // The lines of the list: each a collection whose item 1 is a description and item 2 an identifier.
    vb::CollectionPtr colMensajes;

    // The button pressed: 0 yes, 1 no, 2 yes to all.
    int16_t intBoton() const { return m_intBoton; }

    forms::Frame& Fra(int Index) const;
    forms::Label& LblDescripcion(int Index) const;
    forms::Label& LblIdentificativo(int Index) const;
    forms::Label& Lbl(int Index) const;
    forms::Image& Image1() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void cmd_Click(int Index);
    void RestaurarDiseno();

    int16_t m_intBoton = 0;
};

} // namespace DKLIB_DEZI_Formularios
