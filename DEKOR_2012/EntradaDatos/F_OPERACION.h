#pragma once
// The editor of one intra-community operation of a declaration: the counterparty's member state,
// VAT number and name, the operation key and the taxable base. A child window of the main window:
// the operations list sets strIdioma, booAlta and colDatos (the "DECLARANTE", "DECLARACION" and
// "OPERACION" records), shows it without the modal flag, waits until it has unloaded (booActivo
// False) and reads colDatosGrabados, which stays null unless Accept saved the operation.
#include "Datos/clsOperacion.h"
#include "EntradaDatos/DataEntryForm.h"

namespace DEKOR_2012_EntradaDatos {

class F_OPERACION : public DataEntryForm {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_OPERACION();

    // True for a new operation (an insert), false for a change of the stored one; set by the caller.
    using DataEntryForm::booAlta;
    bool booActivo = false;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    void MostrarOpciones(vb::Collection&) override {}
    void LeerPantalla(vb::CollectionPtr p_colDatos) override;
    bool booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad) override;
    bool booGuardar(vb::Collection& p_colDatos) override;
    // Cancel asks whenever a box changed since the form loaded, even when the screen was refreshed
    // or the text typed back since.
    bool booPreguntarAlCancelar() const override { return booCambiosDesdeCarga; }
    // While the restored data hold the declaration: the stored operation read again by its key and
    // shown, False when it is gone; a new one keeps what was typed.
    bool booMostrarRestaurado() override;

private:
    void txt_LostFocus(int Index);
    void cmdL_Click(int Index);
    // The stored counterparty's name, in capitals, into the empty name box when the member state is
    // known and the VAT number given.
    void CompletarNombre(const QString& p_strCodPais);
    // The member state's name of a code; false when the list has no such code.
    bool booNombrePais(const QString& p_strCodPais, QString& p_strPais) const;

    bool m_booInsertar = false;
    DEKOR_2012_Datos::clsOperacion m_Operacion;
};

} // namespace DEKOR_2012_EntradaDatos
