#pragma once
// The record field grid: the fields of one record of a declaration file, one row each with the
// field's description, the length of its value and the value, under a label with the record's total
// length by its format. Hidden fields (viewer type word "OCULTO") show only their value's length.
// The opener sets objVisor, strNombre and strRegistro, shows the window modally and releases it.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class FlexGrid;
class Label;
} // namespace forms

namespace DKLIB_VISOR_Formularios {

class clsVisor;

class F_DatoFormat : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_DatoFormat();

    // The record: one line of the declaration file as read.
    QString strRegistro;
    // The caption of the record's tree node, appended to the title.
    QString strNombre;
    // The viewer whose language, messages, engine and formats the window uses.
    clsVisor* objVisor = nullptr;

    forms::Label& lblLongitud() const;
    forms::FlexGrid& GridValorCampo() const;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    // Fills the grid with the fields of the pairs, described by the format's rows.
    void CargarGridValorCampo(const vb::Collection& p_colDatos, const vb::Collection& p_colValores);

    // Differences between the window's size and the grid's, taken at load.
    bool m_booMedido = false;
    int m_lngDifAncho = 0;
    int m_lngDifAlto = 0;
};

} // namespace DKLIB_VISOR_Formularios
